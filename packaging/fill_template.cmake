# SPDX-License-Identifier: Apache-2.0
# Run by the build (cmake -P): fills a template with the fragments pictomill_catalogue_text wrote
# from the program's tables (FRAGMENTS, a file of set() commands) and with the project's settings
# passed as -D variables (PROJECT_VERSION, PICTOMILL_APP_ID, PICTOMILL_HOMEPAGE), into OUTPUT.
#   cmake -DFRAGMENTS=... -DTEMPLATE=... -DOUTPUT=... [-DNAME=VALUE ...] -P fill_template.cmake
include(${FRAGMENTS})
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
