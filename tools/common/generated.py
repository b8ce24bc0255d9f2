"""Files a content tool makes from the committed content: written when they differ, or, with
--check, listed and refused, so a test can tell that the committed files are what the tool makes."""

import os
import sys


def write_or_check(files, check, what, tool):
    """files: path -> bytes. what: what the files are, for the message; tool: the command to run."""
    stale = []
    for path, data in files.items():
        current = open(path, "rb").read() if os.path.exists(path) else None
        if current == data:
            continue
        if check:
            stale.append(path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    if stale:
        sys.exit("%s out of date (run %s):\n  " % (what, tool) + "\n  ".join(stale))
