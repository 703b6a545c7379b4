# The one option every script takes, sourced by them: --jobs N, how many
# SPDX-License-Identifier: MIT
# compilers, tests or fuzzers run at once; by default the cores this process
# may use (nproc, which honours taskset). CMake's builds and CTest's runs take
# it from the environment, and so do the builds that a test starts.

# Takes --jobs N (or --jobs=N) out of the arguments given; sets jobs and
# leaves the other arguments, in order, in the array arguments.
take_jobs_option() {
  jobs=$(nproc)
  arguments=()
  while [ $# -gt 0 ]; do
    case $1 in
      --jobs) jobs=${2-}; shift $(($# > 1 ? 2 : 1)) ;;
      --jobs=*) jobs=${1#--jobs=}; shift ;;
      *) arguments+=("$1"); shift ;;
    esac
  done
  if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "$(basename "$0"): --jobs takes a whole number above 0, not '$jobs'" >&2
    exit 2
  fi
  export CMAKE_BUILD_PARALLEL_LEVEL=$jobs CTEST_PARALLEL_LEVEL=$jobs
}
