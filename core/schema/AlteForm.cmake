# Writes the schema script in the form of databases of earlier versions, derived from the
# current script: the money columns of the bookings DOUBLE PRECISION, no work column VERSION,
# the club name 30 characters wide. Fails when the current script no longer has what it changes.
#   cmake -DEIN=QOR_XQ_X.sql -DAUS=QOR_XQ_X_ALT.sql -P AlteForm.cmake
file(READ "${EIN}" schema)

set(anfang "CREATE TABLE QORXQ_BUCHUNGEN (")
string(FIND "${schema}" "${anfang}" von)
if(von LESS 0)
  message(FATAL_ERROR "${EIN}: no table QORXQ_BUCHUNGEN")
endif()
string(SUBSTRING "${schema}" ${von} -1 rest)
string(FIND "${rest}" ");" laenge)
math(EXPR laenge "${laenge} + 2")
string(SUBSTRING "${rest}" 0 ${laenge} buchungen)

set(alt "${buchungen}")
string(REPLACE "  VERSION DECIMAL(14,4),\n" "" alt "${alt}")
string(REPLACE "DECIMAL(14,4)" "DOUBLE PRECISION" alt "${alt}")
string(REGEX MATCHALL "DOUBLE PRECISION" geld "${alt}")
list(LENGTH geld anzahl)
if(alt STREQUAL buchungen OR NOT anzahl EQUAL 20)
  message(FATAL_ERROR "${EIN}: expected the work column VERSION and 20 money columns in QORXQ_BUCHUNGEN, found ${anzahl}")
endif()
string(REPLACE "${buchungen}" "${alt}" schema "${schema}")

string(FIND "${schema}" "VEREINSNAME VARCHAR(70)" name)
if(name LESS 0)
  message(FATAL_ERROR "${EIN}: no VEREINSNAME VARCHAR(70)")
endif()
string(REPLACE "VEREINSNAME VARCHAR(70)" "VEREINSNAME VARCHAR(30)" schema "${schema}")

get_filename_component(quelle "${EIN}" NAME)
file(WRITE "${AUS}" "-- Derived from ${quelle} by AlteForm.cmake, for the upgrade tests: the money columns of the\n"
                    "-- bookings DOUBLE PRECISION, no work column VERSION, the club name 30 characters wide.\n${schema}")
