/*
 * Forks a child that holds an undo number and checks from the parent that this number is skipped,
 * then free again once the child has ended.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "editor/undo/undo_folder.h"
#include "undo_test_folder.h"

namespace orv {
namespace {

// A second process that takes a number and holds it until told to end.
TEST(UndoNumbersBetweenProcesses, ANumberHeldByALiveProcessIsSkippedAndFreedWhenItEnds) {
  undotest::TTestFolder folder("processes");
  int ready[2], quit[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(quit), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TUndoNumber held = TUndoNumber::Take();
    const char number = static_cast<char>(held.Number());
    (void)!write(ready[1], &number, 1);
    char ignored;
    (void)!read(quit[0], &ignored, 1);
    // _exit runs no destructors, so held is not released by code here; the number has to come free
    // with the process.
    _exit(0);
  }
  char number = -1;
  // Blocks until the child has its number; otherwise the parent could take 0 first.
  ASSERT_EQ(read(ready[0], &number, 1), 1);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(TUndoNumber::Take().Number(), 1) << "the other process holds 0";

  (void)!write(quit[1], "x", 1);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(TUndoNumber::Take().Number(), 0) << "an ended process holds nothing";
  for (const int fd : {ready[0], ready[1], quit[0], quit[1]}) close(fd);
}

}  // namespace
}  // namespace orv
