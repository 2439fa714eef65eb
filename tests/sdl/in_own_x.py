#!/usr/bin/env python3
"""Runs a program on an Xvfb of its own and ends with the program's code.

    in_own_x.py PROGRAM [ARGUMENT ...]
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from x_session import XSession  # noqa: E402


def main():
    if len(sys.argv) < 2:
        print("usage: in_own_x.py PROGRAM [ARGUMENT ...]")
        return 2
    with XSession() as x:
        return subprocess.run(sys.argv[1:], env=x.env, timeout=120).returncode


if __name__ == "__main__":
    sys.exit(main())
