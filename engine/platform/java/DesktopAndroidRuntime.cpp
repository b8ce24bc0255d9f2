/*
 * Imitates the few Android classes that vibration needs. A caller opens a class to get an id,
 * reads fields or calls static methods through it, and calls methods on the object references it
 * gets back. The entry points resolve the id or reference, record the operation, apply a scripted
 * failure to member uses, and pass method calls on by class name. The usual path runs from
 * currentActivity through getSystemService to the vibrator, whose vibrate takes a length, a
 * pattern or an effect object. Classes and objects stay registered until released, and errors
 * surface as JavaException with Java-style text.
 */
#include "engine/platform/java/DesktopAndroidRuntime.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <numeric>

namespace engine::java {

namespace {

constexpr int kMaxAmplitude = 255;

[[noreturn]] void Throw(const std::string& text) { throw JavaException(text); }

[[noreturn]] void NoSuchMethod(const std::string& className, const std::string& method, const JavaArgs& arguments) {
    Throw(fmt::format("java.lang.NoSuchMethodError: {}.{}{}", className, method, JavaSignature(arguments)));
}

[[noreturn]] void IllegalArgument(const std::string& text) { Throw("java.lang.IllegalArgumentException: " + text); }

// The argument types match the parameter list ("long", "int[]", "object" ...).
bool Matches(const JavaArgs& arguments, std::initializer_list<const char*> parameters) {
    // Comparing the counts first keeps the index below in range. Types must match by name with no
    // widening, so an int given for a "long" parameter does not match.
    if (arguments.size() != parameters.size()) return false;
    std::size_t i = 0;
    for (const char* parameter : parameters) {
        if (JavaTypeName(arguments[i++]) != parameter) return false;
    }
    return true;
}

// The rule for one-shot effects: -1 or 1 to 255. Zero is refused here, while CreateWaveform
// accepts it.
bool ValidAmplitude(int amplitude) {
    return amplitude == DesktopAndroidRuntime::kDefaultAmplitude || (amplitude >= 1 && amplitude <= kMaxAmplitude);
}

// Maps 255 to 1.0 and 51 to 0.2; the default amplitude counts as full strength.
float StrengthOf(int amplitude) {
    return amplitude == DesktopAndroidRuntime::kDefaultAmplitude ? 1.0f : static_cast<float>(amplitude) / kMaxAmplitude;
}

std::uint32_t TotalMs(const std::vector<std::int64_t>& timings) {
    // The 64-bit start value makes accumulate add in 64 bits instead of int. Pauses count towards
    // the total: {0, 100, 50, 100} gives 250.
    return static_cast<std::uint32_t>(std::accumulate(timings.begin(), timings.end(), std::int64_t{0}));
}

void CheckTimings(const std::vector<std::int64_t>& timings, int repeat) {
    if (timings.empty()) IllegalArgument("timings must not be empty");
    if (std::any_of(timings.begin(), timings.end(), [](std::int64_t t) { return t < 0; })) {
        IllegalArgument("timings must all be >= 0");
    }
    // -1 means no repeat; with 3 timings the other valid values are 0 to 2. The size is cast to
    // int because comparing -1 with an unsigned size would turn it into a huge number.
    if (repeat < -1 || repeat >= static_cast<int>(timings.size())) {
        IllegalArgument(fmt::format("repeat index {} out of range for {} timings", repeat, timings.size()));
    }
}

const char* KindText(JavaCallKind kind) {
    switch (kind) {
        case JavaCallKind::OpenClass: return "open";
        case JavaCallKind::ReleaseClass: return "release";
        case JavaCallKind::GetStatic: return "get";
        case JavaCallKind::CallStatic: return "callStatic";
        case JavaCallKind::Call: return "call";
        case JavaCallKind::ReleaseObject: return "releaseObject";
    }
    return "?";
}

}  // namespace

std::string JavaCall::Text() const {
    std::string text = std::string(KindText(kind)) + " " + className;
    if (kind == JavaCallKind::GetStatic) return text + "." + member;
    // Opening and releasing have no member, so their text ends at the class name.
    if (kind != JavaCallKind::CallStatic && kind != JavaCallKind::Call) return text;
    std::vector<std::string> values;
    for (const JavaValue& argument : arguments) values.push_back(JavaValueText(argument));
    return fmt::format("{}.{}({})", text, member, fmt::join(values, ","));
}

DesktopAndroidRuntime::DesktopAndroidRuntime(bool rumbleController) : m_rumbleController(rumbleController) {}

std::vector<std::string> DesktopAndroidRuntime::CallTexts() const {
    std::vector<std::string> texts;
    for (const JavaCall& call : m_calls) texts.push_back(call.Text());
    return texts;
}

void DesktopAndroidRuntime::Record(JavaCallKind kind, const std::string& className, const std::string& member,
                                   const JavaArgs& arguments) {
    m_calls.push_back(JavaCall{kind, className, member, arguments});
}

void DesktopAndroidRuntime::CheckFailure(const std::string& member) const {
    // Failures are looked up by member name alone, so one set for "vibrate" applies whatever class
    // the member is used on.
    if (auto failure = m_failures.find(member); failure != m_failures.end()) Throw(failure->second);
}

bool DesktopAndroidRuntime::KnowsClass(const std::string& className) const {
    // These two exist at every API level. The level is read on each call, so SetSdkInt affects
    // later opens but leaves classes already open as they are.
    if (className == kPlayerActivityClass || className == kBuildVersionClass) return true;
    // Android adds VibrationEffect at API level 26.
    return className == kVibrationEffectClass && m_sdkInt >= kEffectApiLevel;
}

// The reference points into m_classes and is valid only until that class is released.
const std::string& DesktopAndroidRuntime::ClassOf(JavaClassId classId) const {
    auto found = m_classes.find(classId);
    if (found == m_classes.end()) Throw(fmt::format("class proxy {} is not open", classId));
    return found->second;
}

// The reference stays valid while other objects are added, since map entries don't move, but not
// after this object is released.
DesktopAndroidRuntime::StandInObject& DesktopAndroidRuntime::ObjectOf(JavaObjectRef object) {
    auto found = m_objects.find(object.id);
    if (found == m_objects.end()) Throw(fmt::format("object#{} is not a live reference", object.id));
    return found->second;
}

JavaObjectRef DesktopAndroidRuntime::NewObject(StandInObject object) {
    // Objects and classes draw from one counter that starts at 1 and only goes up, so a released
    // id is not handed out again and a stale one is caught by ClassOf or ObjectOf.
    JavaObjectRef ref{m_nextId++};
    m_objects.emplace(ref.id, std::move(object));
    return ref;
}

JavaClassId DesktopAndroidRuntime::OpenClass(const std::string& className) {
    Record(JavaCallKind::OpenClass, className, "", {});
    if (!KnowsClass(className)) Throw("java.lang.ClassNotFoundException: " + className);
    JavaClassId id = m_nextId++;
    m_classes[id] = className;
    return id;
}

void DesktopAndroidRuntime::ReleaseClass(JavaClassId classId) {
    // ClassOf throws for an id that is not open before anything is recorded. The name it returns
    // lives in the map, so the record has to be made before the erase.
    Record(JavaCallKind::ReleaseClass, ClassOf(classId), "", {});
    m_classes.erase(classId);
}

JavaValue DesktopAndroidRuntime::GetStatic(JavaClassId classId, const std::string& field) {
    const std::string className = ClassOf(classId);
    Record(JavaCallKind::GetStatic, className, field, {});
    // Comes after the record and before the lookup, so a scripted failure shows up in the calls
    // and takes precedence over the field's value or a missing-field error.
    CheckFailure(field);
    // Each read creates a new live object that counts in LiveObjectCount until the caller releases
    // it.
    if (className == kPlayerActivityClass && field == "currentActivity") return NewObject({kActivityClass});
    if (className == kBuildVersionClass && field == "SDK_INT") return std::int32_t{m_sdkInt};
    if (className == kVibrationEffectClass && field == "DEFAULT_AMPLITUDE") return std::int32_t{kDefaultAmplitude};
    Throw(fmt::format("java.lang.NoSuchFieldError: {}.{}", className, field));
}

JavaValue DesktopAndroidRuntime::CallStatic(JavaClassId classId, const std::string& method, const JavaArgs& arguments) {
    const std::string className = ClassOf(classId);
    Record(JavaCallKind::CallStatic, className, method, arguments);
    CheckFailure(method);
    if (className == kVibrationEffectClass) return VibrationEffectCall(method, arguments);
    NoSuchMethod(className, method, arguments);
}

JavaValue DesktopAndroidRuntime::Call(JavaObjectRef object, const std::string& method, const JavaArgs& arguments) {
    // A released reference throws here, before the call is recorded.
    const std::string className = ObjectOf(object).className;
    Record(JavaCallKind::Call, className, method, arguments);
    CheckFailure(method);
    if (className == kActivityClass) return ActivityCall(method, arguments);
    if (className == kVibratorClass) return VibratorCall(method, arguments);
    NoSuchMethod(className, method, arguments);
}

void DesktopAndroidRuntime::ReleaseObject(JavaObjectRef object) {
    Record(JavaCallKind::ReleaseObject, ObjectOf(object).className, "", {});
    m_objects.erase(object.id);
}

JavaValue DesktopAndroidRuntime::ActivityCall(const std::string& method, const JavaArgs& arguments) {
    // Past this check the single argument is known to be a string, which the std::get below relies
    // on.
    if (method != "getSystemService" || !Matches(arguments, {"java.lang.String"})) {
        NoSuchMethod(kActivityClass, method, arguments);
    }
    // Android answers null for a service it does not know.
    if (std::get<std::string>(arguments[0]) != kVibratorService) return std::monostate{};
    return NewObject({kVibratorClass});
}

JavaValue DesktopAndroidRuntime::VibratorCall(const std::string& method, const JavaArgs& arguments) {
    // Below level 26 hasAmplitudeControl and the effect form of vibrate end in NoSuchMethodError,
    // as these members don't exist there.
    bool hasEffects = m_sdkInt >= kEffectApiLevel;
    if (method == "hasVibrator" && arguments.empty()) return m_hasVibrator;
    if (method == "hasAmplitudeControl" && arguments.empty() && hasEffects) return m_hasAmplitudeControl;
    if (method == "cancel" && arguments.empty()) {
        if (m_rumbleController) m_rumble.Stop();
        return std::monostate{};
    }
    if (method != "vibrate") NoSuchMethod(kVibratorClass, method, arguments);
    // From here the overload of vibrate is chosen by argument types alone; whatever fits none
    // falls through to NoSuchMethod.
    if (Matches(arguments, {"long"})) {
        // A negative length becomes 0; cast straight to unsigned, -1 would turn into 4294967295
        // ms.
        if (m_rumbleController) m_rumble.Rumble(1.0f, static_cast<std::uint32_t>(std::max<std::int64_t>(0, std::get<std::int64_t>(arguments[0]))));
        return std::monostate{};
    }
    if (Matches(arguments, {"long[]", "int"})) {
        const auto& pattern = std::get<std::vector<std::int64_t>>(arguments[0]);
        int repeat = std::get<std::int32_t>(arguments[1]);
        // An empty pattern passes only with repeat -1, since index 0 is already out of range.
        if (repeat < -1 || repeat >= static_cast<int>(pattern.size())) {
            Throw(fmt::format("java.lang.ArrayIndexOutOfBoundsException: repeat {} of {} timings", repeat, pattern.size()));
        }
        // The controller gets one unbroken rumble as long as the whole pattern, pauses included.
        if (m_rumbleController) m_rumble.Rumble(1.0f, TotalMs(pattern));
        return std::monostate{};
    }
    if (hasEffects && Matches(arguments, {"object"})) {
        VibrateWithEffect(std::get<JavaObjectRef>(arguments[0]));
        return std::monostate{};
    }
    NoSuchMethod(kVibratorClass, method, arguments);
}

void DesktopAndroidRuntime::VibrateWithEffect(JavaObjectRef effectRef) {
    const StandInObject& effect = ObjectOf(effectRef);
    // The "object" type covers any reference, so the activity or the vibrator itself could arrive
    // here. They are refused as Java would refuse them, with no matching overload.
    if (effect.className != kVibrationEffectClass) {
        NoSuchMethod(kVibratorClass, "vibrate", JavaArgs{effectRef});
    }
    if (m_rumbleController) m_rumble.Rumble(effect.strength, effect.durationMs);
}

JavaValue DesktopAndroidRuntime::VibrationEffectCall(const std::string& method, const JavaArgs& arguments) {
    if (method == "createOneShot" && Matches(arguments, {"long", "int"})) return CreateOneShot(arguments);
    // The two overloads differ in the optional amplitude array between timings and repeat index.
    if (method == "createWaveform" &&
        (Matches(arguments, {"long[]", "int"}) || Matches(arguments, {"long[]", "int[]", "int"}))) {
        return CreateWaveform(arguments);
    }
    NoSuchMethod(kVibrationEffectClass, method, arguments);
}

JavaValue DesktopAndroidRuntime::CreateOneShot(const JavaArgs& arguments) {
    std::int64_t milliseconds = std::get<std::int64_t>(arguments[0]);
    int amplitude = std::get<std::int32_t>(arguments[1]);
    if (milliseconds <= 0) IllegalArgument(fmt::format("timing must be positive (got {})", milliseconds));
    if (!ValidAmplitude(amplitude)) {
        IllegalArgument(fmt::format("amplitude must either be DEFAULT_AMPLITUDE, or between 1 and 255 inclusive (got {})", amplitude));
    }
    // Creating an effect plays nothing: strength and length are fixed here and used when vibrate
    // receives the reference.
    return NewObject({kVibrationEffectClass, StrengthOf(amplitude), static_cast<std::uint32_t>(milliseconds)});
}

JavaValue DesktopAndroidRuntime::CreateWaveform(const JavaArgs& arguments) {
    const auto& timings = std::get<std::vector<std::int64_t>>(arguments[0]);
    // The repeat index is last in both overloads, so back() finds it with or without amplitudes.
    int repeat = std::get<std::int32_t>(arguments.back());
    CheckTimings(timings, repeat);
    float strength = 1.0f;
    if (arguments.size() == 3) {
        const auto& amplitudes = std::get<std::vector<std::int32_t>>(arguments[1]);
        // CheckTimings has already refused empty timings, so equal lengths also guarantee that
        // max_element below has an element to point to.
        if (amplitudes.size() != timings.size()) IllegalArgument("timing and amplitude arrays must be of equal length");
        bool valid = std::all_of(amplitudes.begin(), amplitudes.end(),
                                 [](int a) { return a == kDefaultAmplitude || (a >= 0 && a <= kMaxAmplitude); });
        if (!valid) IllegalArgument("amplitudes must all be DEFAULT_AMPLITUDE or between 0 and 255");
        // An effect holds a single strength, so the loudest step stands for the whole waveform:
        // {0, 51, 102} gives 102 / 255 = 0.4. If every step is the default, the maximum is -1 and
        // the strength is full.
        int loudest = *std::max_element(amplitudes.begin(), amplitudes.end());
        strength = loudest == kDefaultAmplitude ? 1.0f : static_cast<float>(loudest) / kMaxAmplitude;
    }
    return NewObject({kVibrationEffectClass, strength, TotalMs(timings)});
}

}  // namespace engine::java
