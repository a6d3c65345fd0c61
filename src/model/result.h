#pragma once
// A small result type: either a value or an error text. Operations that can
// fail return one of these instead of throwing.

#include <string>
#include <utility>
#include <variant>

namespace tarrow {

struct Error {
    std::string message;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const std::string& error() const { return std::get<1>(state_).message; }

private:
    std::variant<T, Error> state_;
};

struct Unit {};
// Success without a value, or an error text.
using Status = Result<Unit>;
inline Status ok_status() { return Status(Unit{}); }

}  // namespace tarrow
