// Scalar data sets made of node vectors, and the listing of the store.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cpprout/post/postdata.h"
#include "cpprout/post/resultfile.h"
#include "post/resultfixture.h"
#include "support/messagecapture.h"

namespace {

// Loads a one-element plate and three small result files, giving load case 1 with node scalars, 2
// with an element value and 3 with node vectors. The tests turn the vectors of load case 3 into
// scalar sets, check which requests are refused, and compare the text listing of the store. All of
// them work on the shared poststore and festruct, so a set added by one conversion affects the
// load case number given to the next.
class VectorToScalar : public ResultFileTest {
 protected:
  void SetUp() override {
    ResultFileTest::SetUp();
    plate(1, 1);  // in the xy plane: normals along z
    ASSERT_EQ(readresultfile(write("1.txt", "0 1 1\ns\n\n101 1\n"), 0, false).result, FileResult::ok);
    ASSERT_EQ(readresultfile(write("2.txt", "5 1 2\nev\n\n1001 1 1 1\n"), 0, false).result, FileResult::ok);
    ASSERT_EQ(readresultfile(write("3.txt", "1 1 3\nDisplacement\n\n101 3 4 0\n102 0 0 -2\n"), 0, false).result,
              FileResult::ok);
  }
};

TEST_F(VectorToScalar, ComponentsIntoANewLoadCase) {
  // Component 0 is the vector's length, 1 to 3 are x, y and z, and 4 is the part along the normal.
  // Node 101 holds (3, 4, 0), so its length is 5.
  const struct {
    int32_t component;
    float first, second;
  } cases[] = {{0, 5, 2}, {1, 3, 0}, {2, 4, 0}, {3, 0, -2}, {4, 0, -2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.component);
    // Cleared on each pass so that the selection checked below can only come from this conversion.
    festruct.elemselect[1] = 0;
    int32_t index = -1;
    ASSERT_EQ(vectortoscalar(3, 0, c.component, false, &index), ConvertResult::ok);
    const ResultSet& s = poststore.sets[static_cast<size_t>(index)];
    EXPECT_EQ(s.loadcase, 4);  // the largest + 1
    EXPECT_EQ(s.kind, 0);
    EXPECT_EQ(s.name, "Displacement\n");  // the source's title as read
    EXPECT_EQ(s.present, (std::vector<int32_t>{0, 1, 1, 0, 0}));
    EXPECT_FLOAT_EQ(std::fabs(s.value(1, 0)), std::fabs(c.first));
    EXPECT_FLOAT_EQ(std::fabs(s.value(2, 0)), std::fabs(c.second));
    // The normal component selects every element.
    EXPECT_EQ(festruct.elemselect[1], c.component == 4 ? 1 : 0);
    // Without this the next pass would get load case 5 instead of 4.
    deleteresultset(index);
  }
}

TEST_F(VectorToScalar, Refusals) {
  const size_t count = poststore.sets.size();
  MessageCapture capture;
  EXPECT_EQ(vectortoscalar(2, 0, 0, false), ConvertResult::notnodevector);
  EXPECT_EQ(capture.count("Conversion is only with 1 vector per node implemented"), 1);
  EXPECT_EQ(vectortoscalar(9, 0, 0, false), ConvertResult::notstored);
  // Source and target are the same load case, which is refused even with overwriting allowed.
  EXPECT_EQ(vectortoscalar(3, 3, 0, true), ConvertResult::sameid);
  EXPECT_EQ(vectortoscalar(3, 0, 7, false), ConvertResult::badcomponent);
  EXPECT_EQ(vectortoscalar(3, 1, 0, false), ConvertResult::exists);
  EXPECT_EQ(poststore.sets.size(), count);
  // Replacing a load case in front of the source: the source is found again.
  ASSERT_EQ(vectortoscalar(3, 1, 0, true), ConvertResult::ok);
  // One set is replaced by one new set, so the count stays.
  EXPECT_EQ(poststore.sets.size(), count);
  EXPECT_FLOAT_EQ(caseof(1).value(1, 0), 5);
  EXPECT_EQ(caseof(1).kind, 0);
}

TEST_F(VectorToScalar, Listing) {
  ASSERT_EQ(readresultfile(write("k3.txt", "3 8 7\nq\n\n1001 1 2 3 4 5 6 7 8\n"), 0, false).result, FileResult::ok);
  const std::string text = resultinfotext();
  EXPECT_NE(text.find("Load case: 1 (ktyp =  0):  1 Scalar value per node\r\ns-min =       1.0000  s-max =       1.0000\r\n\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Load case: 7 (ktyp =  3):  8 Scalar values per element (1 per element node)\r\ns-min ="),
            std::string::npos)
      << text;
  // The limits of a vector set are lengths: 2 at node 102, 5 at node 101.
  EXPECT_NE(text.find("Load case: 3 (ktyp =  1):  1 Vector per node\r\ns-min =       2.0000  s-max =       5.0000"),
            std::string::npos)
      << text;
}

}  // namespace
