/*
 * Turns a decode error kind into a short fixed phrase, falling back to "unknown" for a value
 * outside the enum.
 */
#include "engine/serialization/DecodeResult.h"

namespace engine {

const char* DecodeErrorKindName(DecodeError::Kind kind) {
    switch (kind) {
        case DecodeError::Kind::BadText: return "bad text";
        case DecodeError::Kind::BadBase64: return "bad Base64";
        case DecodeError::Kind::BadStream: return "bad record stream";
        case DecodeError::Kind::TypeMismatch: return "type mismatch";
    }
    return "unknown";
}

}  // namespace engine
