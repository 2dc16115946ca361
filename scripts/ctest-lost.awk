# Reads CTest's JUnit file and prints each failed test as "lost NAME" when its
# program never reached its tests (no GoogleTest banner in its output: wine
# lost it at start-up) or as "failed NAME" when it failed in its own code.
# Usage: awk -f scripts/ctest-lost.awk results.xml
function finish() {
  if (name != "") print (banner ? "failed " : "lost ") name
  name = ""
}
/<testcase / {
  finish()
  if ($0 ~ /status="fail"/) {
    name = $0
    sub(/^.*<testcase name="/, "", name)
    sub(/".*$/, "", name)
    banner = 0
  }
}
name != "" && /\[==========\]/ { banner = 1 }
END { finish() }
