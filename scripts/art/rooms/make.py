#!/usr/bin/env python3
"""Writes the room pictures into game/content/art/ (one module per room).

    scripts/art/rooms/make.py            # every room
    scripts/art/rooms/make.py study      # one module

Each module draws one room: its shell, its objects in every state and its close-ups, in one
palette, from the shared parts in common.py. The SVG files it writes are the art the game
embeds; edit a module and run this again rather than editing its files by hand.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import svg  # noqa: E402

svg.ROOT = os.path.join(HERE, "..", "..", "..", "game", "content", "art")
MODULES = ["main_hall", "study", "kitchen", "garden", "corridor", "library", "cellar", "chapel", "tower",
           "vault", "meadow"]
for m in sys.argv[1:] or MODULES:
    __import__(m).build()
print("%d pictures written" % len(svg.WRITTEN))
