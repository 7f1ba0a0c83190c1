"""Lists the functions of the program that can be on the stack when it waits.

The program waits (for a key, for a pause) by suspending with Asyncify, which
must instrument every function that can be on the stack at that moment, and
none other needs it. Left to itself Asyncify takes every function that makes an
indirect call, or calls through the exceptions' invoke_* imports, as one that
may wait: most of the program. This reads the program's call graph from
binaryen's text (wasm-dis) of the program built without Asyncify and follows
each call to what it can reach:

- a direct call, or an indirect one through a constant, to its function;
- an indirect call through a parameter the function never sets (as in the
  bodies the optimizer shares between similar functions), in a function only
  called directly, to the constants its callers pass there;
- a virtual call, an index loaded from a vtable (a load of a load), to the
  functions that stand at that offset in the vtables (every word of the data
  and every constant of the code taken as a possible vtable), and to the
  functions whose address the code takes, of the call's type;
- any other indirect call to every function whose address the code takes or
  the data holds outside the vtables, of the call's type. (A vtable is told by
  its head: the offset to the top of the object, 0 or less, and a pointer to
  the class's type_info, whose name is a mangled one.)

A function's address is its index in the function table, and the code takes
every constant for one; so the program read here is linked with padding
(calls_padding.cpp) in the table's first entries, which puts the program's own
functions at indices that no ordinary number of the game (a failure code, a
width, a key) is.

"list" writes the names (as the compiler spells them) of the other functions,
those no wait can have on the stack: the list for ASYNCIFY_REMOVE. A name the
list cannot hold (see list_entry) is left out, and Asyncify judges that function
itself, as it judges the functions Emscripten adds to the program it links.
"link" runs the real link and fails it when Asyncify did not find a name of the
list: then the list was read off a program other than the one linked.

usage: suspending_functions.py list PROGRAM.wat LIST WAIT_IMPORT...
       suspending_functions.py link LINK_COMMAND...
"""
import re
import subprocess
import sys
from collections import defaultdict

# The functions of calls_padding.cpp, which only the program read here has.
PADDING = "tesselor_calls_padding"
VALUE_TYPE = {"v": "", "i": "i32", "j": "i64", "f": "f32", "d": "f64"}


def tokens(text):
    return re.findall(r'\(|\)|"(?:[^"\\]|\\.)*"|[^\s()"]+', text)


def parse(text):
    """The module as nested lists of atoms."""
    stack = [[]]
    for token in tokens(text):
        if token == "(":
            stack.append([])
        elif token == ")":
            done = stack.pop()
            stack[-1].append(done)
        else:
            stack[-1].append(token)
    return stack[0][0]


def data_bytes(text):
    out, i = bytearray(), 1
    simple = {"n": 10, "t": 9, "r": 13, '"': 34, "'": 39, "\\": 92}
    while i < len(text) - 1:
        c = text[i]
        if c == "\\" and text[i + 1] in simple:
            out.append(simple[text[i + 1]])
            i += 2
        elif c == "\\":
            out.append(int(text[i + 1:i + 3], 16))
            i += 3
        else:
            out += c.encode()
            i += 1
    return bytes(out)


def signature(parts):
    """A function type as "params->results" from its (param ...) and (result ...)."""
    params, results = [], []
    for part in parts:
        if isinstance(part, list) and part and part[0] in ("param", "result"):
            names = [a for a in part[1:] if not a.startswith("$")]
            (params if part[0] == "param" else results).extend(names)
    return " ".join(params) + "->" + " ".join(results)


def unescape(name):
    return re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), name[1:])


def list_entry(name, names):
    """How Asyncify's remove-list names the function, or None where it cannot.
    Its lists are cut at commas outside brackets, which a name like "operator<"
    unbalances. Emscripten reads every "." of the list as a blank, so a "." (as
    in ".llvm.merged", or ".1" for a destructor's second body) is given as "*",
    Asyncify's wildcard; a wildcard ("*" of a pointer type too) is taken only
    where it matches the one function among all the program's names."""
    depth = 0
    for c in name:
        depth += (c in "(<[{") - (c in ")>]}")
        if depth < 0:
            return None
    if depth != 0:
        return None
    entry = name.replace(".", "*")
    if "*" in entry:
        pattern = re.compile(".*".join(re.escape(part) for part in entry.split("*")), re.S)
        if [n for n in names if pattern.fullmatch(n)] != [name]:
            return None
    return entry


def invoke_type(name):
    """The type of what an exceptions' invoke_* import calls: invoke_vii calls a (i32, i32)->()."""
    match = re.fullmatch(r"\$(?:legalimport\$)?invoke_([vijfd])([ijfd]*)", name)
    if not match:
        return None
    return " ".join(VALUE_TYPE[c] for c in match.group(2)) + "->" + VALUE_TYPE[match.group(1)]


def is_const(node):
    return isinstance(node, list) and len(node) == 2 and node[0] == "i32.const"


def vtable_offset(node):
    """K for an index loaded as (i32.load offset=K (i32.load ...)), else None."""
    if not (isinstance(node, list) and node and node[0] == "i32.load"):
        return None
    offset = 0
    for atom in node[1:-1]:
        if isinstance(atom, str) and atom.startswith("offset="):
            offset = int(atom[7:], 0)
    inner = node[-1]
    if isinstance(inner, list) and inner and inner[0] == "i32.load":
        return offset
    return None


class Program:
    def __init__(self, module):
        self.types, self.type_of, self.imports = {}, {}, set()
        self.table, self.words, self.bytes, self.bodies = [], {}, {}, {}
        self.exported = set()
        for field in module[1:]:
            self.read_field(field)
        self.vtable_slots = self.find_vtable_slots()
        self.code_constants = set()
        self.callee_sites = defaultdict(list)  # function -> [(type, callee node)]
        self.direct = defaultdict(set)
        self.arguments = defaultdict(list)  # function -> the argument lists of its direct calls
        self.set_locals = defaultdict(set)
        for name, body in self.bodies.items():
            self.scan(name, body, taken_as_callee=False)

    def read_field(self, field):
        kind = field[0]
        if kind == "type":
            self.types[field[1]] = signature(field[2][1:])
        elif kind == "import" and isinstance(field[3], list) and field[3][0] == "func":
            self.imports.add(field[3][1])
            self.type_of[field[3][1]] = signature(field[3][2:])
        elif kind == "func":
            self.type_of[field[1]] = signature(field[2:])
            self.bodies[field[1]] = field[2:]
        elif kind == "export" and isinstance(field[2], list) and field[2][0] == "func":
            self.exported.add(field[2][1])
        elif kind == "elem":
            offset = next(p for p in field[1:] if is_const(p))
            assert int(offset[1]) == 1 and not self.table, "one table segment, from index 1"
            self.table = [None] + [a for a in field[1:] if isinstance(a, str) and a.startswith("$")]
        elif kind == "data":
            offset = next(p for p in field[1:] if is_const(p))
            base, data = int(offset[1]), data_bytes(field[-1])
            self.bytes.update(zip(range(base, base + len(data)), data))
            for at in range((-base) % 4, len(data) - 3, 4):
                self.words[base + at] = int.from_bytes(data[at:at + 4], "little")

    def mangled_name_at(self, address):
        name = bytearray()
        while self.bytes.get(address, 0) != 0 and len(name) < 1000:
            name.append(self.bytes[address])
            address += 1
        return re.fullmatch(rb"[0-9NSZ][A-Za-z0-9_]+", bytes(name)) is not None

    def find_vtable_slots(self):
        """The data's words that are vtable entries."""
        slots = set()
        for head, offset_to_top in self.words.items():
            type_info = self.words.get(head + 4)
            if offset_to_top != 0 and offset_to_top < 0x80000000:
                continue  # not 0 or negative
            if type_info is None or not self.mangled_name_at(self.words.get(type_info + 4, 0)):
                continue
            at = head + 8
            while self.function_at(self.words.get(at, 0)):
                slots.add(at)
                at += 4
        return slots

    def scan(self, function, node, taken_as_callee):
        if not isinstance(node, list):
            return
        if not node:
            return
        if is_const(node) and not taken_as_callee:
            self.code_constants.add(int(node[1]))
            return
        head = node[0] if isinstance(node[0], str) else None
        if head in ("local.set", "local.tee"):
            self.set_locals[function].add(node[1])
        children = node[1:] if head else node
        callee_child = None
        if head in ("call", "return_call"):
            target = node[1]
            wanted = invoke_type(target)
            if wanted is None:
                self.direct[function].add(target)
                self.arguments[target].append(node[2:])
            else:
                callee_child = 2
                self.callee_sites[function].append((wanted, node[2]))
        elif head in ("call_indirect", "return_call_indirect"):
            typed = next(p for p in node[1:] if isinstance(p, list) and p[0] == "type")
            callee_child = len(node) - 1
            self.callee_sites[function].append((self.types[typed[1]], node[-1]))
        for i, child in enumerate(children, start=1 if head else 0):
            self.scan(function, child, taken_as_callee=(i == callee_child))

    def function_at(self, index):
        if 0 < index < len(self.table):
            return self.table[index]
        return None

    def passed_constants(self, function, callee):
        """The constants the callers pass for the parameter callee reads, or None."""
        if not (isinstance(callee, list) and callee[0] == "local.get"):
            return None
        name = callee[1]
        params = self.type_of[function].split("->")[0].split()
        if not re.fullmatch(r"\$\d+", name) or int(name[1:]) >= len(params):
            return None
        if name in self.set_locals[function] or not self.arguments[function]:
            return None
        if function in self.exported or function in self.table:
            return None  # called from elsewhere too, with other arguments
        passed = [arguments[int(name[1:])] for arguments in self.arguments[function]]
        if not all(is_const(p) for p in passed):
            return None
        return [int(p[1]) for p in passed]

    def targets(self, function, wanted, callee):
        """The functions an indirect call of type wanted through callee can reach."""
        passed = self.passed_constants(function, callee)
        if is_const(callee):
            found = [self.function_at(int(callee[1]))]
        elif passed is not None:
            found = [self.function_at(i) for i in passed]
        else:
            offset = vtable_offset(callee)
            found = [self.function_at(i) for i in self.code_constants]
            if offset is None:
                found += [self.function_at(i) for at, i in self.words.items()
                          if at not in self.vtable_slots]
            else:
                starts = self.code_constants | set(self.words.values())
                found += [self.function_at(self.words.get(s + offset, 0)) for s in starts]
        return {f for f in found if f and self.type_of[f] == wanted}

    def callers(self):
        callers = defaultdict(set)
        for function, callees in self.direct.items():
            for callee in callees:
                callers[callee].add(function)
        for function, sites in self.callee_sites.items():
            for wanted, callee in sites:
                for target in self.targets(function, wanted, callee):
                    callers[target].add(function)
        return callers


def can_reach(program, waits):
    callers = program.callers()
    reached, todo = set(), list(waits)
    while todo:
        function = todo.pop()
        if function not in reached:
            reached.add(function)
            todo.extend(callers[function])
    return sorted(f for f in reached if f in program.bodies)


def write_list(wat, list_path, waits):
    sys.setrecursionlimit(100000)
    with open(wat) as f:
        program = Program(parse(f.read()))
    waits = ["$" + name for name in waits]
    missing = [w for w in waits if w not in program.imports]
    if missing:
        sys.exit("no such import: " + ", ".join(missing))
    reached = set(can_reach(program, waits))
    names = [unescape(name) for name in set(program.bodies) | program.imports]
    others = (unescape(name) for name in sorted(program.bodies)
              if name not in reached and PADDING not in name)
    entries = (list_entry(name, names) for name in others)
    with open(list_path, "w") as f:
        f.writelines(entry + "\n" for entry in entries if entry)


def checked_link(command):
    """Runs the link; fails it when Asyncify did not find a function the list
    names: then the list was read off a program other than the one linked."""
    run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    unknown = [line for line in run.stdout.splitlines() if "list contained a non-existing" in line]
    sys.stdout.write(run.stdout)
    if run.returncode == 0 and unknown:
        print("suspending_functions: %d names of the list are not the program's" % len(unknown),
              file=sys.stderr)
        return 1
    return run.returncode


def main(arguments):
    if len(arguments) >= 4 and arguments[0] == "list":
        write_list(arguments[1], arguments[2], arguments[3:])
    elif len(arguments) >= 2 and arguments[0] == "link":
        sys.exit(checked_link(arguments[1:]))
    else:
        sys.exit(__doc__.strip().split("usage: ")[-1])


if __name__ == "__main__":
    main(sys.argv[1:])
