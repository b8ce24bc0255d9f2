#pragma once

#include <string>
#include <vector>

namespace game {

// A read cursor over an array of strings: the master data reader takes a record's fields in order.
class ExtractStringArray {
public:
    explicit ExtractStringArray(std::vector<std::string> stringArray) : _stringArray(std::move(stringArray)) {}

    // The element at the cursor; the cursor then moves on. Reading past the end is a caller
    // error: it is reported as std::out_of_range rather than read out of bounds.
    std::string CurrentElement() { return _stringArray.at(static_cast<std::size_t>(_index++)); }
    int Index() const { return _index; }
    int Count() const { return static_cast<int>(_stringArray.size()); }

private:
    std::vector<std::string> _stringArray;
    int _index = 0;
};

}  // namespace game
