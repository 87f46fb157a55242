#pragma once

#include <exception>
#include <string>

// Every error of the program is an Exception carrying its message text.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }

  std::string Message;
};

// A field text that does not convert.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// The arithmetic faults and their bases.
class EExternal : public Exception {
 public:
  using Exception::Exception;
};

class EMathError : public EExternal {
 public:
  using EExternal::EExternal;
};

class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
};

class EInterror : public EExternal {
 public:
  using EExternal::EExternal;
};

class EDivByZero : public EInterror {
 public:
  EDivByZero() : EInterror("Division by zero") {}
};
