/*
 * Turns boxed values into text: type names, parameter lists and readable values. JavaTypeName and
 * JavaValueText each visit the variant with one lambda per alternative, and JavaSignature joins
 * the type names. A new alternative in JavaValue needs a lambda in both visitors.
 */
#include "engine/platform/java/JavaValue.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace engine::java {

namespace {
// Merges several lambdas into one callable by inheriting from them and exposing their call
// operators, so std::visit picks the one whose parameter matches the value held.
template <typename... F>
struct Overload : F... {
    using F::operator()...;
};
// Lets Overload{...} deduce its lambda types from the initialisers.
template <typename... F>
Overload(F...) -> Overload<F...>;
}  // namespace

std::string JavaTypeName(const JavaValue& value) {
    return std::visit(Overload{
                          [](std::monostate) -> std::string { return "null"; },
                          [](bool) -> std::string { return "boolean"; },
                          [](std::int32_t) -> std::string { return "int"; },
                          [](std::int64_t) -> std::string { return "long"; },
                          [](const std::string&) -> std::string { return "java.lang.String"; },
                          [](const std::vector<std::int64_t>&) -> std::string { return "long[]"; },
                          [](const std::vector<std::int32_t>&) -> std::string { return "int[]"; },
                          [](const JavaObjectRef&) -> std::string { return "object"; },
                      },
                      value);
}

// An int and a long give "(int,long)"; no arguments give "()".
std::string JavaSignature(const JavaArgs& arguments) {
    std::vector<std::string> names;
    for (const JavaValue& argument : arguments) names.push_back(JavaTypeName(argument));
    return fmt::format("({})", fmt::join(names, ","));
}

// The text keeps the kinds apart: an int 80 gives 80, a long 80 gives 80L, and a String is quoted.
// Array elements carry no L, so a long[] and an int[] with the same numbers read alike.
std::string JavaValueText(const JavaValue& value) {
    return std::visit(Overload{
                          [](std::monostate) -> std::string { return "null"; },
                          [](bool flag) -> std::string { return flag ? "true" : "false"; },
                          [](std::int32_t number) -> std::string { return std::to_string(number); },
                          [](std::int64_t number) -> std::string { return std::to_string(number) + "L"; },
                          [](const std::string& text) -> std::string { return "\"" + text + "\""; },
                          [](const std::vector<std::int64_t>& list) -> std::string {
                              return fmt::format("[{}]", fmt::join(list, ","));
                          },
                          [](const std::vector<std::int32_t>& list) -> std::string {
                              return fmt::format("[{}]", fmt::join(list, ","));
                          },
                          [](const JavaObjectRef& ref) -> std::string { return "object#" + std::to_string(ref.id); },
                      },
                      value);
}

}  // namespace engine::java
