// A small DOS machine for interpreter tests: drives A:, C:, D:, E:, Z: over
// scratch directories, a trace kept as text, and stand-ins that record how
// they were called.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "batch_interpreter.h"
#include "scratch_machine.h"

namespace sim::testing {

struct ProgramCall {
  std::string name;
  std::vector<std::string> args;
  std::string commandLine;
  std::string batchFile;
};

class BatchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    for (char drive : {'A', 'C', 'D', 'E', 'Z'}) machine.addDrive(drive);
    machine.fs.setCurrentDrive('A');
  }

  // A batch file as DOS text: the lines joined with CR LF, one after the last.
  void writeScript(char drive, const std::string& relative,
                   std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    machine.writeFile(drive, relative, text);
  }
  // A program file (its content does not matter) and a stand-in for it that
  // records each call and returns `exitCode`.
  void installProgram(char drive, const std::string& relative, const std::string& name,
                      int exitCode = 0) {
    machine.writeFile(drive, relative, "MZ");
    recordCalls(name, exitCode);
  }
  void recordCalls(const std::string& name, int exitCode = 0) {
    interpreter.registerProgram(name, [this, name, exitCode](ProgramContext& context) {
      calls.push_back({name, context.args, context.commandLine, context.batchFile});
      context.output += name + " ran\n";
      return exitCode;
    });
  }
  std::string variable(const std::string& name) {
    const auto it = interpreter.environment().find(name);
    return it == interpreter.environment().end() ? "<unset>" : it->second;
  }
  std::vector<std::string> callNames() const {
    std::vector<std::string> names;
    for (const ProgramCall& call : calls) names.push_back(call.name);
    return names;
  }

  ScratchMachine machine;
  std::string trace;
  BatchInterpreter interpreter{machine.fs, traceInto(trace)};
  std::vector<ProgramCall> calls;
};

}  // namespace sim::testing
