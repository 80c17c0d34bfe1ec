#!/bin/sh
# Checks the built hook library's image: export names and ordinals, module
# name, imports and file size. Usage: check_hook_image.sh OBJDUMP DLL
objdump=$1
dll=$2
limit=4096
status=0
fail() { echo "FAIL: $*"; status=1; }

dump=$("$objdump" -p "$dll") || { echo "FAIL: objdump could not read $dll"; exit 1; }

name=$(echo "$dump" | sed -n 's/^Name[[:space:]]*[0-9a-f]* \(.*\)$/\1/p')
[ "$name" = "mirabeam.dll" ] || fail "export module name is '$name', expected mirabeam.dll"

# "[   0] +base[   1] 1000 Export RVA" lines give ordinal -> address,
# "[   0] GetMsgProc" lines give name -> table slot.
exports=$(echo "$dump" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' |
          sed -n 's/^[[:space:]]*\[[[:space:]]*\([0-9]*\)\] \(.*\)$/\1 \2/p' | sort)
expected_exports="0 GetMsgProc
1 CallWndProc"
[ "$exports" = "$(echo "$expected_exports" | sort)" ] ||
    fail "exports (slot name) are: $(echo "$exports" | tr '\n' ',') expected GetMsgProc at slot 0 (@1), CallWndProc at slot 1 (@2)"
base=$(echo "$dump" | sed -n 's/^Ordinal Base[[:space:]]*\([0-9]*\)$/\1/p')
[ "$base" = "1" ] || fail "ordinal base is '$base', expected 1"
count=$(echo "$dump" | sed -n 's/^[[:space:]]*Export Address Table[[:space:]]*0*\([0-9a-f]*\)$/\1/p' | head -n1)
[ "$count" = "2" ] || fail "export address table has '$count' entries, expected 2"

dlls=$(echo "$dump" | sed -n 's/^[[:space:]]*DLL Name: \(.*\)$/\1/p' | tr 'a-z' 'A-Z')
[ "$dlls" = "USER32.DLL" ] || fail "imported libraries: $(echo "$dlls" | tr '\n' ' '), expected only USER32.dll"
imports=$(echo "$dump" | sed -n '/DLL Name:/,/^$/p' |
          sed -n 's/^[[:space:]]*[0-9a-f]\{4,\}[[:space:]]*[0-9]*[[:space:]]*\([A-Za-z_][A-Za-z0-9_]*\)$/\1/p' | sort)
expected_imports=$(printf '%s\n' CallNextHookEx FindWindowA GetWindowLongA PostMessageA | sort)
[ "$imports" = "$expected_imports" ] ||
    fail "imported functions: $(echo "$imports" | tr '\n' ' '), expected $(echo "$expected_imports" | tr '\n' ' ')"

size=$(wc -c < "$dll" | tr -d ' ')
echo "mirabeam.dll: $size bytes (limit $limit); exports: $(echo "$exports" | cut -d' ' -f2 | tr '\n' ' ')imports: $(echo "$imports" | tr '\n' ' ')"
[ "$size" -le "$limit" ] || fail "file is $size bytes, more than $limit"

exit $status
