// The bytecode machine: runs a compiled script's main block with its host routines and variables
// bound. One run at a time per program, on the caller's thread.
#pragma once

#include <cstdint>
#include <span>

#include "platform/pascal/code.h"
#include "platform/pascal/pax_values.h"

namespace orv::pax {

// The machine's limits: beyond them a run ends with an error instead of exhausting memory.
inline constexpr int StackValues = 1 << 18;
inline constexpr int StackStrings = 1 << 14;
inline constexpr int MaxCallDepth = 4000;
inline constexpr std::size_t MaxStringLength = 1 << 24;

// Raises `EPaxRunError` for a fault of the script or a name it uses that is not bound; an exception
// of a host routine passes through. StepLimit 0 runs without a limit.
void Execute(const Code& Program, std::span<const TPaxHostRoutine> Routines,
             std::span<const TPaxHostVariable> Variables, std::int64_t StepLimit);

}  // namespace orv::pax
