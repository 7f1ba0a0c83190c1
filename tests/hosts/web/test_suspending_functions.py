"""The web program's call graph to its waits (hosts/web/suspending_functions.py):
which functions Asyncify must instrument, on a small program in binaryen's text."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "hosts", "web"))
import suspending_functions as calls  # noqa: E402

# Class K's vtable at 1024 (offset to top, type_info at 1040, then readKey at
# 1032, where makeK points an object); its type_info names "1K" (at 1048).
# Table: 1 readKey, 2 plainTarget, 3 sharedTarget, 4 waiter (its address kept).
PROGRAM = r"""(module
 (type $none_=>_none (func))
 (type $i32_=>_none (func (param i32)))
 (type $i32_i32_=>_none (func (param i32 i32)))
 (import "env" "wait" (func $wait))
 (import "env" "invoke_vi" (func $invoke_vi (param i32 i32)))
 (memory $0 1)
 (data (i32.const 1024) "\00\00\00\00\10\04\00\00\01\00\00\00\00\00\00\00\00\00\00\00\18\04\00\00")
 (data (i32.const 1048) "1K\00")
 (table $0 5 5 funcref)
 (elem (i32.const 1) $readKey $plainTarget $sharedTarget $waiter)
 (func $readKey (param $0 i32)
  (call $wait)
 )
 (func $waiter (param $0 i32) (param $1 i32)
  (call $wait)
 )
 (func $keepsWaiter (param $0 i32)
  (i32.store offset=8
   (local.get $0)
   (i32.const 4)
  )
 )
 (func $plainTarget (param $0 i32)
  (nop)
 )
 (func $sharedTarget (param $0 i32) (param $1 i32)
  (nop)
 )
 (func $virtualCall (param $0 i32)
  (call_indirect (type $i32_=>_none)
   (local.get $0)
   (i32.load offset=0
    (i32.load
     (local.get $0)
    )
   )
  )
 )
 (func $pointerCall (param $0 i32)
  (i32.store offset=4
   (local.get $0)
   (i32.const 2)
  )
  (call_indirect (type $i32_=>_none)
   (local.get $0)
   (i32.load offset=4
    (local.get $0)
   )
  )
 )
 (func $sharedBody (param $0 i32) (param $1 i32)
  (call_indirect (type $i32_i32_=>_none)
   (local.get $1)
   (local.get $1)
   (local.get $0)
  )
 )
 (func $thunk (param $0 i32)
  (call $sharedBody
   (i32.const 3)
   (local.get $0)
  )
 )
 (func $invokesReadKey (param $0 i32)
  (call $invoke_vi
   (i32.const 1)
   (local.get $0)
  )
 )
 (func $invokesPlainTarget (param $0 i32) (call $invoke_vi (i32.const 2) (local.get $0)))
 (func $makeK (param $0 i32)
  (i32.store
   (local.get $0)
   (i32.const 1032)
  )
 )
 (func $callsVirtualCall (param $0 i32)
  (call $virtualCall
   (local.get $0)
  )
 )
)
"""


class CallGraphTest(unittest.TestCase):
    def test_the_functions_a_wait_can_have_on_the_stack(self):
        program = calls.Program(calls.parse(PROGRAM))
        reached = {name[1:] for name in calls.can_reach(program, ["$wait"])}
        # A virtual call reaches the vtable's entry; a plain function pointer
        # reaches the functions whose address is taken, not the vtables' entries;
        # a shared body reaches what its callers pass; an invoke its constant.
        self.assertEqual(reached, {"readKey", "waiter", "virtualCall", "callsVirtualCall",
                                   "invokesReadKey"})

    def test_without_its_type_info_a_vtable_is_any_data(self):
        program = calls.Program(calls.parse(PROGRAM.replace('"1K\\00"', '"\\00"')))
        reached = {name[1:] for name in calls.can_reach(program, ["$wait"])}
        self.assertLess({"pointerCall", "virtualCall"}, reached)
        self.assertNotIn("sharedBody", reached)

    def test_the_remove_list_names_each_function_once_or_leaves_it_to_asyncify(self):
        append = "std::__2::basic_string<char>::append(char const*)"
        cases = [("tesselor::Keyboard::nextKey()", "tesselor::Keyboard::nextKey()"),
                 ("f(int*)", "f(int*)"),  # a wildcard that matches the one function
                 (append, None),  # a wildcard that matches two
                 ("bool std::__2::operator<<char>(int)", None),  # unbalanced brackets
                 ("tesselor::Presenter::~Presenter().1", "tesselor::Presenter::~Presenter()*1"),
                 ("readKey(bool) (.llvm.merged)", "readKey(bool) (*llvm*merged)")]
        names = [name for name, _ in cases] + [append[:-1] + ", unsigned long)",
                                                "tesselor::Presenter::~Presenter()"]
        for name, entry in cases:
            with self.subTest(name=name):
                self.assertEqual(calls.list_entry(name, names), entry)


if __name__ == "__main__":
    unittest.main()
