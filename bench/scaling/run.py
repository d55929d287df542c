"""Runs the compiler command in the file given as the argument (a shell command line, as cargo
prints it) and prints its wall time in seconds, its peak resident memory in MB and its CPU time
(user and system, all threads) in seconds, separated by tabs. Exits non-zero, with the
compiler's output on standard error, when the compiler fails.
"""

import resource
import subprocess
import sys
import time


def main():
    with open(sys.argv[1]) as f:
        command = f.read().strip()
    start = time.monotonic()
    done = subprocess.run(["sh", "-c", command], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    seconds = time.monotonic() - start
    if done.returncode != 0:
        sys.stderr.write(done.stderr.decode(errors="replace"))
        sys.exit(1)
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    # The largest resident set of any child waited for: the compiler (ru_maxrss is in KB).
    peak_mb = usage.ru_maxrss / 1024
    print("%.3f\t%.0f\t%.3f" % (seconds, peak_mb, usage.ru_utime + usage.ru_stime))


main()
