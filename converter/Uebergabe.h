// The converter's side of the hand-over with the main program.
#pragma once

#include "core/Uebergabedateien.h"

#include <QString>
#include <optional>

// The hand-over from the main program: the hand-over file it writes, the answer file the
// converter writes back into the answer folder (both defined in core/Uebergabedateien.h).
namespace konvertierung {

using uebergabedateien::Rueckmeldung;
using uebergabedateien::Uebergabe;

// The first four lines of the file, each taken whole; further lines are not read. nullopt
// (and a German reason) when the file cannot be read or has fewer than four lines.
std::optional<Uebergabe> Uebergabelesen(const QString& StringUebergabeDatei, QString* fehler = nullptr);

// Writes the answer under a temporary name and renames it, so that the main program, which
// polls for the file, never reads half an answer. The first line is the answer, which is all
// that a reader of the one-line form reads; the converter's own message, when there is one,
// follows it, one line per line of the message (a paragraph an empty line).
bool rueckmeldungSchreiben(const QString& RueckmeldePfad, Rueckmeldung r, const QString& meldung = {},
                           QString* fehler = nullptr);

// The progress file with the count; false when it cannot be written (the main program then
// stops waiting as if the converter had stopped).
bool fortschrittMelden(const QString& RueckmeldePfad, qint64 stand);
void fortschrittEntfernen(const QString& RueckmeldePfad);

} // namespace konvertierung
