#!/bin/sh
# Runs a build step with SOURCE_DATE_EPOCH in its environment: the one the
# build's environment sets, else the first argument, the time the build was
# configured with (see SourceDateEpoch.cmake).
#
#   source-date-epoch.sh SECONDS COMMAND [ARGUMENT...]
: "${SOURCE_DATE_EPOCH:=$1}"
export SOURCE_DATE_EPOCH
shift
exec "$@"
