#!/usr/bin/env bash
# Bootstraps the machine and configures and builds the project in build/ (warnings are errors).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
launcher=()
# A compiler cache, where the machine has one, makes rebuilds of other work trees cheap.
if command -v ccache >/dev/null; then launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMARA_WERROR=ON "${launcher[@]}"
cmake --build build -j "$(nproc)"
