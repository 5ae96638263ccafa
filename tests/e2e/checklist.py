"""Failures noted as a test goes on, so that one run reports every one of
them, and the test's outcome from them at its end."""

import sys

failures = []


def fail(message):
    failures.append(message)
    print("FAILED: " + message)


def finish():
    """Exits 1 when anything failed; says so when all passed."""
    if failures:
        sys.exit(1)
    print("passed")
