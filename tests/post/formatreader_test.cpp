// Format lists and formatted records: field columns and widths, lists that cannot be
// interpreted, bad fields, paging, and lists with too few or too many fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpprout/post/formatreader.h"
#include "post/postfixture.h"
#include "support/messagecapture.h"

namespace {

TEST(FormatList, FieldsOfEachLine) {
  struct Field {
    int32_t line, column, width;
  };
  const struct {
    const char* text;
    int32_t lines;
    std::vector<Field> fields;
  } cases[] = {
      {"(I8,3E12.4)", 1, {{0, 0, 8}, {0, 8, 12}, {0, 20, 12}, {0, 32, 12}}},
      {"I8,3E12.4", 1, {{0, 0, 8}, {0, 8, 12}, {0, 20, 12}, {0, 32, 12}}},
      {"(I8/2X,E10.3)", 2, {{0, 0, 8}, {1, 2, 10}}},
      {"(i5 x f7.1) ignored", 1, {{0, 0, 5}, {0, 6, 7}}},
      {"(2/)", -1, {}},
      {"(A10)", -1, {}},
      {"(I0)", -1, {}},
      {"(I99)", -1, {}},
      {"(I98)", 1, {{0, 0, 98}}},
      {"(123456789012I5)", -1, {}},
      {"(I5,\tE12.4)", -1, {}},
      {"(99999999999E12.4)", -1, {}},  // more fields than any record has
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ResultFormat f;
    ASSERT_EQ(parseformat(c.text, f), c.lines);
    if (c.lines < 0) continue;
    ASSERT_EQ(f.fields.size(), c.fields.size());
    for (size_t k = 0; k < c.fields.size(); ++k) {
      EXPECT_EQ(f.fields[k].line, c.fields[k].line) << k;
      EXPECT_EQ(f.fields[k].column, c.fields[k].column) << k;
      EXPECT_EQ(f.fields[k].width, c.fields[k].width) << k;
    }
  }
}

class FormattedRecords_ : public PostTest {
 protected:
  FormattedRecords recs;
  int32_t read(const std::string& text, int32_t n, int32_t capacity = 100) {
    return readresultstext(recs, n, text, capacity);
  }
};

TEST_F(FormattedRecords_, FieldsAsNumbers) {
  const std::string head = "0 1 1\nt\n(I8,E12.4)\n";
  const struct {
    const char* record;
    int32_t result;
    int32_t id;
    float value;
  } cases[] = {
      {"      12  1.5000E+03\n", 1, 12, 1500.0f},
      {"      12          12\n", 1, 12, 12.0f},
      {"    12.7          -3\n", 1, 12, -3.0f},  // a float ID: its integer part
      {"      12      12D3  \n", 1, 12, 12000.0f},  // Fortran's exponents: D, or the sign alone
      {"      12 -1.5000-01 \n", 1, 12, -0.15f},
      {"      12   0.150-100\n", 1, 12, 0.0f},       // below the float range: 0
      {"      12   1.5   2  \n", -1, 0, 0},          // two numbers in one field
      {"      12     1.5abc \n", -1, 0, 0},          // text behind the number
      {"      12      1.0E  \n", -1, 0, 0},
      {"2147483648     1.5  \n", -1, 0, 0},          // an ID beyond int32
      {"      12            \n", -1, 0, 0},      // an all-blank field
      {"      12   1.00E+01\n", 1, 12, 10.0f},   // the line end counts: 19 + 1 columns
      {"      12   1.00E+01", -1, 0, 0},           // no line end: one column short
      {"      12  1.0E+99 \n", -1, 0, 0},          // beyond the float range
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    ASSERT_EQ(read(head + c.record, 1), c.result);
    if (c.result != 1) continue;
    EXPECT_EQ(recs.ids[0], c.id);
    EXPECT_EQ(recs.values[0], c.value);
  }
}

TEST_F(FormattedRecords_, FieldCountAgainstValuesPerRecord) {
  const std::string file = "0 1 1\nt\n(I8,E12.4)\n       1  2.0000E+00\n       2  3.0000E+00\n";
  MessageCapture capture;
  ASSERT_EQ(read(file, 3), 2);  // two fields for three values: the others read 0, and are not held
  EXPECT_EQ(recs.width, 1);
  EXPECT_EQ(recs.values, (std::vector<float>{2, 3}));
  EXPECT_EQ(capture.count("number of data values in format string"), 1);
  EXPECT_EQ(read(file, 2), -1);  // as many fields as values: the ID field is missing
  EXPECT_EQ(read(file, 0), -1);  // more fields than the record has
  EXPECT_EQ(capture.count("number of data values in format string"), 3);
}

// The arrays hold the records found, not what the capacity (the lines of the file) allows:
// a large capacity over a few records, or over lines that hold none, takes no memory.
TEST_F(FormattedRecords_, ArraysHoldTheRecordsFound) {
  const std::string file = "0 2 1\nt\n(I4,2F6.1)\n   1   1.0   2.0\n   2   3.0   4.0\n";
  ASSERT_EQ(read(file, 2, 50000000), 2);
  EXPECT_EQ(recs.ids, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(recs.values, (std::vector<float>{1, 2, 3, 4}));
  EXPECT_LT(recs.ids.capacity() + recs.values.capacity(), 1000u);
  EXPECT_EQ(read("0 1 1\nt\n(I4,F6.1)\n" + std::string(100000, '\n'), 1, 50000000), -1);
  EXPECT_LT(recs.ids.capacity() + recs.values.capacity(), 1000u);
}

TEST_F(FormattedRecords_, HeaderLinesPagesAndTheEnd) {
  // Two header lines after the format line; after every 2 data lines 3 page lines.
  std::string file = "1 1 7 0 2 2 3\nt\n(I4,F6.1)\nh1\nh2\n   1   1.0\n   2   2.0\np\np\np\n   3   3.0\n";
  ASSERT_EQ(read(file, 1), 3);
  EXPECT_EQ(std::vector<int32_t>(recs.ids.begin(), recs.ids.begin() + 3), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(recs.values[2], 3.0f);
  // A file that ends inside a two-line record fails; one that ends after a record does not.
  const std::string two = "0 1 1\nt\n(I4/F6.1)\n   1\n   1.0\n   2\n";
  EXPECT_EQ(read(two, 1), -1);
  EXPECT_EQ(read(two.substr(0, two.size() - 5), 1), 1);
  // The capacity: the records beyond it are left, and the reader says so.
  file = "0 1 1\nt\n(I4,F6.1)\n   1   1.0\n   2   2.0\n   3   3.0\n";
  ASSERT_EQ(read(file, 1, 2), 2);
  EXPECT_TRUE(recs.truncated);
  ASSERT_EQ(read(file, 1, 3), 3);
  EXPECT_FALSE(recs.truncated);
  EXPECT_EQ(read("0 1 1\nt\n", 1), -1);  // no format line
}

}  // namespace
