/*
 * Loads CSV text into CsvTable and checks quoting, a trailing empty field, and out-of-range and
 * missing-file reads.
 */
#include "ledger/csvtable.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace {

TEST(CsvTable, ReadsCellsAndKeepsTrailingEmptyField) {
    testsupport::TempDir dir;
    testsupport::WriteBytes(dir / "t.csv", "a,b,\r\n\"x y\",,z,w\r\n\r\n");
    ledger::CsvTable csv;
    csv.Load(dir / "t.csv");
    ASSERT_EQ(csv.RowCount(), 3);
    // ColCount is the widest row: "x y", an empty field, "z" and "w" make 4.
    EXPECT_EQ(csv.ColCount(), 4);
    EXPECT_EQ(csv.Cell(0, 1), "x y");
    EXPECT_EQ(csv.Cell(3, 1), "w");
    EXPECT_EQ(csv.Cell(2, 0), "");  // the trailing empty field exists
    EXPECT_EQ(csv.Cell(9, 0), "");
    EXPECT_EQ(csv.Cell(0, 7), "");
    EXPECT_EQ(csv.Cell(0, -1), "");
    // A missing file empties the table rather than throwing.
    csv.Load(dir / "missing.csv");
    EXPECT_EQ(csv.RowCount(), 0);
    EXPECT_EQ(csv.ColCount(), 0);
}

}  // namespace
