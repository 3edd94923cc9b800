// The compiled program the host binds and runs.
#include "platform/pascal/code.h"
#include "platform/pascal/machine.h"
#include "platform/pascal/pax.h"

namespace orv {

TPaxProgram::TPaxProgram() = default;
TPaxProgram::~TPaxProgram() = default;

void TPaxProgram::Load(std::unique_ptr<pax::Code> Code) {
  Code_ = std::move(Code);
  const std::size_t hosts = Code_ ? Code_->Hosts.size() : 0;
  Routines_.assign(hosts, TPaxHostRoutine());
  Variables_.assign(hosts, TPaxHostVariable());
}

bool TPaxProgram::SetAddress(int Handle, TPaxHostRoutine Routine) {
  if (!Code_ || Handle < 1 || Handle > static_cast<int>(Code_->Hosts.size()) || !Routine) return false;
  const pax::HostName& host = Code_->Hosts[Handle - 1];
  if (!host.IsRoutine || host.Params != Routine.Params() || host.TypeId != Routine.ResultType()) return false;
  Routines_[Handle - 1] = std::move(Routine);
  return true;
}

bool TPaxProgram::SetAddress(int Handle, TPaxHostVariable Variable) {
  if (!Code_ || Handle < 1 || Handle > static_cast<int>(Code_->Hosts.size()) || !Variable.Address())
    return false;
  const pax::HostName& host = Code_->Hosts[Handle - 1];
  if (host.IsRoutine || host.TypeId != Variable.TypeId()) return false;
  Variables_[Handle - 1] = Variable;
  return true;
}

void TPaxProgram::Run() {
  if (!Code_) throw EPaxRunError("There is no compiled script to run");
  pax::Execute(*Code_, Routines_, Variables_, StepLimit_);
}

}  // namespace orv
