"""Stands in for the word processor and the browser: records the arguments
the desktop started it with, one JSON list a line."""
import json
import os
import sys

with open(os.environ["RECORDER_LOG"], "a", encoding="utf-8") as log:
    log.write(json.dumps(sys.argv[1:]) + "\n")
