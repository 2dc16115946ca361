# Adds up CTest's console output, each test once: a test is known by its build
# and its name, so a test that one stage skips and another runs (the relay
# tests need the wine session) counts by its run, and a test started again
# counts by its last attempt. A test that failed and then passed is named on
# a line of its own, so a flake shows in every run.
# Usage: awk -f scripts/ctest-tally.awk LOG...
/^Test project / {
  project = substr($0, 14)
  next
}
/Test +#[0-9]+: / {
  line = $0
  sub(/^.*Test +#[0-9]+: /, "", line)
  name = line
  sub(/ \.+.*$/, "", name)
  status = line
  sub(/^[^ ]* \.+ */, "", status)
  sub(/^\*\*\*/, "", status)
  key = project SUBSEP name
  if (!(key in seen)) {
    seen[key] = 1
    order[++count] = key
    shown[key] = name
  }
  if (status ~ /^Passed/) {
    result[key] = "passed"
  } else if (status ~ /^Skipped/ || status ~ /Disabled/) {
    # A skip never hides a run of the same test elsewhere.
    if (!(key in result)) result[key] = "skipped"
  } else {
    result[key] = "failed"
    failed_once[key] = 1
  }
}
END {
  passed = failed = skipped = 0
  retried = ""
  for (i = 1; i <= count; ++i) {
    key = order[i]
    if (result[key] == "passed") {
      ++passed
      if (key in failed_once) retried = retried (retried == "" ? "" : ", ") shown[key]
    } else if (result[key] == "failed") {
      ++failed
    } else {
      ++skipped
    }
  }
  if (retried != "") print "retried: " retried
  printf "tests: %d passed, %d failed, %d skipped\n", passed, failed, skipped
}
