// A visitor made of lambdas, one per alternative of a std::variant; an
// alternative without a lambda does not compile.
#pragma once

namespace zarn {

template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
// Written out for compilers without aggregate deduction (clang before 17).
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace zarn
