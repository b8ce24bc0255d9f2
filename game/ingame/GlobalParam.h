#pragma once

#include "engine/content/Asset.h"
#include "engine/content/FieldCodec.h"

#include <glm/glm.hpp>

#include <vector>

namespace game {

// One follow-camera placement (used by the follow camera).
struct CameraParam {
    float m_forwardLength = 0.0f;              // world units ahead of the car the camera looks at
    glm::vec3 m_offsetPosition{0.0f};          // world units from the car to the camera

    static void Describe(engine::FieldTable<CameraParam>& t) {
        t.Field("m_forwardLength", &CameraParam::m_forwardLength)
            .Field("m_offsetPosition", &CameraParam::m_offsetPosition);
    }
};

struct StageParam {
    int STAGE_MAX = 100000;  // stage numbers run from 1 to STAGE_MAX and wrap

    static void Describe(engine::FieldTable<StageParam>& t) { t.Field("STAGE_MAX", &StageParam::STAGE_MAX); }
};

// The three car input triples (accelerator, foot brake, hand brake).
struct DriveParam {
    float m_driveAccel = 0.2f;
    float m_driveFootBrake = 0.2f;
    float m_driveHandBrake = 0.0f;
    float m_reverseAccel = -0.2f;
    float m_reverseFootBrake = -0.2f;
    float m_reverseHandBrake = 0.0f;
    float m_brakeAccel = 0.0f;
    float m_brakeFootBrake = 0.0f;
    float m_brakeHandBrake = -0.3f;

    static void Describe(engine::FieldTable<DriveParam>& t) {
        t.Field("m_driveAccel", &DriveParam::m_driveAccel)
            .Field("m_driveFootBrake", &DriveParam::m_driveFootBrake)
            .Field("m_driveHandBrake", &DriveParam::m_driveHandBrake)
            .Field("m_reverseAccel", &DriveParam::m_reverseAccel)
            .Field("m_reverseFootBrake", &DriveParam::m_reverseFootBrake)
            .Field("m_reverseHandBrake", &DriveParam::m_reverseHandBrake)
            .Field("m_brakeAccel", &DriveParam::m_brakeAccel)
            .Field("m_brakeFootBrake", &DriveParam::m_brakeFootBrake)
            .Field("m_brakeHandBrake", &DriveParam::m_brakeHandBrake);
    }
};

// The driving game's tuning asset, read from a record file of the resource folder.
class GlobalParam : public engine::Asset {
public:
    std::vector<CameraParam> Camera;  // indexed by the camera type
    StageParam Stage;
    DriveParam Drive;

    static void Describe(engine::FieldTable<GlobalParam>& t) {
        t.Field("Camera", &GlobalParam::Camera).Field("Stage", &GlobalParam::Stage).Field("Drive", &GlobalParam::Drive);
    }
};

}  // namespace game
