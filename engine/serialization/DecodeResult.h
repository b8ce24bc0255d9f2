#pragma once

#include "engine/core/Log.h"

#include <string>
#include <utility>
#include <variant>

namespace engine {

// Why a stored value could not be turned back into the value it was written as.
struct DecodeError {
    enum class Kind {
        BadText,       // an integer, date-time or duration text that does not parse
        BadBase64,     // not standard Base64
        BadStream,     // not a valid sequence of object-graph records
        TypeMismatch,  // a valid value, but of another type than the one asked for
    };
    Kind kind = Kind::BadText;
    std::string message;  // names what was wrong and where
};

const char* DecodeErrorKindName(DecodeError::Kind kind);

// The value decoded from a stored text, or the reason it could not be. A caller must look at
// it: there is no silent default.
template <typename T>
class [[nodiscard]] DecodeResult {
public:
    DecodeResult(T value) : m_state(std::move(value)) {}
    DecodeResult(DecodeError error) : m_state(std::move(error)) {}

    bool HasValue() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return HasValue(); }

    // The value; asking for it when there is none is a programmer error.
    const T& Value() const& {
        CheckHasValue();
        return std::get<T>(m_state);
    }
    T&& Value() && {
        CheckHasValue();
        return std::get<T>(std::move(m_state));
    }
    const DecodeError& Error() const {
        Log::Assert(!HasValue(), "DecodeResult::Error on a value");
        return std::get<DecodeError>(m_state);
    }

private:
    // Reports the misuse; std::get then throws, so the fault cannot pass unnoticed.
    void CheckHasValue() const {
        if (!HasValue()) Log::Assert(false, "DecodeResult::Value on an error: " + std::get<DecodeError>(m_state).message);
    }

    std::variant<T, DecodeError> m_state;
};

inline DecodeError MakeDecodeError(DecodeError::Kind kind, std::string message) {
    return DecodeError{kind, std::move(message)};
}

}  // namespace engine
