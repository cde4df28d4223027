// The converter's tests start this program itself to read old tables, as the converter does.
#include "converter/Altbestand.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (const auto code = paradox::alsKindprozess(argc, argv, konvertierung::altbestandAlsKind))
        return *code;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
