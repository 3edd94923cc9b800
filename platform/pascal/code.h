// The compiled form of a script: typed three-address instructions over the slots of a frame, the
// routines, the constants and the table of host names. The compiler writes one, the machine runs it
// without changing it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pascal/pax_values.h"

namespace orv::pax {

// Operand letters: a, b, c are slot numbers of the current frame unless noted; V is the row of value
// slots, S the row of strings; "ref" is a slot that holds the address of a typed value.
enum class Op : std::uint16_t {
  // Moves and constants.
  MovV,     // V[a] := V[b]
  MovS,     // S[a] := S[b]
  LoadI,    // V[a].I := b
  LoadF,    // V[a].F := the float whose bits are b
  LoadD,    // V[a].D := Reals[b]
  LoadX,    // V[a].X := Reals[b]
  LoadS,    // S[a] := Strings[b]
  LoadNil,  // V[a].P := nil
  // Globals from inside a routine.
  GetG,  // V[a] := G[b]
  // References.
  AddrL,      // V[a].R := &V[b]
  AddrLS,     // V[a].R := &S[b]
  AddrG,      // V[a].R := &G[b]
  AddrGS,     // V[a].R := &GS[b]
  AddrElemV,  // V[a].R := element V[c].I of the value array at ref V[b], Arrays[x]
  AddrElemS,  // the same for a string array
  LoadRefI,
  LoadRefF,
  LoadRefD,
  LoadRefX,
  LoadRefP,
  LoadRefS,  // V[a] (S[a]) := *ref V[b]
  StoreRefI,
  StoreRefF,
  StoreRefD,
  StoreRefX,
  StoreRefP,
  StoreRefS,  // *ref V[a] := V[b] (S[b])
  // Integer arithmetic, wrapping at 32 bits. K forms take the constant b... c as noted.
  AddI,
  SubI,
  MulI,
  DivI,
  ModI,
  AndI,
  OrI,
  XorI,
  ShlI,
  ShrI,   // V[a].I := V[b].I op V[c].I
  AddIK,  // V[a].I := V[b].I + c
  ModIK,  // V[a].I := V[b].I mod c, c <> 0
  NegI,
  NotI,
  NotB,
  AbsI,
  SqrI,
  OddI,  // V[a].I := op V[b].I
  // Floating-point arithmetic in each width.
  AddF,
  SubF,
  MulF,
  DivF,
  AddD,
  SubD,
  MulD,
  DivD,
  AddX,
  SubX,
  MulX,
  DivX,
  NegF,
  NegD,
  NegX,
  AbsF,
  AbsD,
  AbsX,
  // Conversions.
  I2F,
  I2D,
  I2X,
  F2D,
  F2X,
  D2F,
  D2X,
  X2F,
  X2D,
  // Comparisons: V[a].I := 0 or 1.
  EqI,
  NeI,
  LtI,
  LeI,
  GtI,
  GeI,
  EqIK,
  EqF,
  NeF,
  LtF,
  LeF,
  GtF,
  GeF,
  EqD,
  NeD,
  LtD,
  LeD,
  GtD,
  GeD,
  EqX,
  NeX,
  LtX,
  LeX,
  GtX,
  GeX,
  EqS,
  NeS,
  LtS,
  LeS,
  GtS,
  GeS,  // over S[b], S[c]
  EqP,
  NeP,
  // Standard functions on extended values (and integers where noted).
  SqrtX,
  SinX,
  CosX,
  ArcTanX,
  ExpX,
  LnX,
  FracX,
  IntX,
  SqrtD,
  SinD,
  CosD,
  ArcTanD,
  ExpD,
  LnD,
  FracD,
  IntD,
  RoundX,
  TruncX,
  RoundD,
  TruncD,   // V[a].I := the integer, or a run-time error outside its range
  RandomI,  // V[a].I := 0 .. V[b].I - 1 (0 for b <= 0)
  RandomD,  // V[a].D := 0 <= x < 1
  LengthS,  // V[a].I := the length of S[b]
  ConcatS,  // S[a] := S[b] + S[c]
  // Control.
  Jmp,       // to a
  JmpT,      // to b when V[a].I <> 0
  JmpF,      // to b when V[a].I = 0
  ForUp,     // when V[a].I < V[b].I: V[a].I += 1, to c
  ForDown,   // when V[a].I > V[b].I: V[a].I -= 1, to c
  Call,      // routine a with its frame at V[b], S[c]
  CallHost,  // host routine a (in Hosts) with its slots at V[b], S[c]
  Ret,       // back to the caller
  End,       // the main block ends
};

struct Instr {
  Op Code;
  std::uint16_t X = 0;  // an index into Arrays for the element addresses
  int A = 0, B = 0, C = 0;
};

// The shape of one array level: the indices Low .. Low + Count - 1, elements of Size slots each.
struct ArrayShape {
  int Low = 0;
  int Count = 0;
  int Size = 1;
};

struct Routine {
  std::string Name;
  int Entry = 0;       // first instruction
  int Values = 0;      // value slots of the frame, result and parameters included
  int Strings = 0;     // string slots likewise
  int FirstLocal = 0;  // value slots from here on are zeroed at each call
  int FirstLocalString = 0;
  bool ValueResult = false;   // a function's result in value slot 0, zeroed at each call
  bool StringResult = false;  // or in string slot 0
};

// A host name that the program uses; bound by its handle before a run.
struct HostName {
  std::string Name;
  bool IsRoutine = false;
  std::vector<TPaxParamType> Params;  // a routine's
  int TypeId = PaxTypeVoid;           // a routine's result or a variable's type
  int RefSlot = -1;                   // a variable's: the global slot that holds its address
  bool Used = false;
};

struct Code {
  std::vector<Instr> Instrs;
  std::vector<int> Lines;  // the source line (from 0) of each instruction
  std::vector<long double> Reals;
  std::vector<std::string> Strings;
  std::vector<ArrayShape> Arrays;
  std::vector<Routine> Routines;
  std::vector<HostName> Hosts;  // in the order registered; a handle is the index + 1
  int MainEntry = 0;
  int GlobalValues = 0;  // the main block's frame: globals, then its temporaries
  int GlobalStrings = 0;
};

}  // namespace orv::pax
