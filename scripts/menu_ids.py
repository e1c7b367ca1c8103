#!/usr/bin/env python3
"""Writes core/main_menu_ids.h: one typed id per entry of the main menu table (core/main_menu_table.cpp).

Run it after adding an entry to the table; tests/core/main_menu_test.cpp checks that every id names one.
"""
import pathlib
import re

root = pathlib.Path(__file__).resolve().parent.parent
table = (root / "core" / "main_menu_table.cpp").read_text()
names = re.findall(r'^\s*(?:Menu|Item|Radio|Separator|SubItem|SubRadio|SubSeparator)\("([A-Za-z_][A-Za-z0-9_]*)"',
                   table, re.M)
if len(names) != len(set(names)):
    raise SystemExit("the menu table names an entry twice")

lines = [
    "#pragma once",
    "",
    "// Written by scripts/menu_ids.py from the menu table; do not edit by hand.",
    "",
    '#include "core/main_menu_table.h"',
    "",
    "namespace mainmenu {",
    "",
    "// One id per entry of the menu table, named as the entry's component.",
    "struct id {",
]
lines += [f'    static constexpr MenuId {n}{{"{n}"}};' for n in names]
lines += ["", "    static constexpr MenuId All[] = {"]
lines += [f"        {n}," for n in names]
lines += ["    };", "};", "", "}  // namespace mainmenu", ""]
(root / "core" / "main_menu_ids.h").write_text("\n".join(lines))
