# Sourced by the scripts that build with a preset of CMakePresets.json:
# QOR_PRESET names it (default release) and QOR_CMAKE_ARGS adds options to its
# configuration. The build and test presets of the same name build and test
# the configure preset's own folder.
preset=${QOR_PRESET:-release}

# Installs what is missing and configures the preset.
prepare_preset() {
    bash scripts/install-deps.sh
    configure_preset
}

# configure_preset [PRESET, default QOR_PRESET's]
configure_preset() {
    # shellcheck disable=SC2086  # the options are words
    cmake --preset "${1:-$preset}" ${QOR_CMAKE_ARGS:-}
}

# preset_binary_dir [PRESET, default QOR_PRESET's]: its build folder.
preset_binary_dir() {
    cmake -DPRESET="${1:-$preset}" -P cmake/PresetBinaryDir.cmake
}
