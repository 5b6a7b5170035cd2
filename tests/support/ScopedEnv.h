#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

// Sets an environment variable for a scope and puts the old value (or its absence) back.
class FScopedEnv {
 public:
  FScopedEnv(const char* Name, const std::string& Value) : Name(Name) {
    if (const char* Old = getenv(Name)) Previous = Old;
    setenv(Name, Value.c_str(), 1);
  }
  ~FScopedEnv() {
    if (Previous) setenv(Name, Previous->c_str(), 1);
    else unsetenv(Name);
  }
  FScopedEnv(const FScopedEnv&) = delete;
  FScopedEnv& operator=(const FScopedEnv&) = delete;

 private:
  const char* Name;
  std::optional<std::string> Previous;
};
