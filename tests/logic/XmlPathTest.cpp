/*
 * Two ways of asking whether an element lies at a path, the function isAtPath and a prepared
 * PathPattern, are held to the same answers. One nested element is tried against its full path and
 * near misses of it, then the root and an empty node are tried alone.
 */
#include <gtest/gtest.h>

#include "logic/XmlPath.h"

namespace flk::logic {
namespace {

// An element is at a path when every name from it up to the root is the path's, and the root is
// the document's own element.
TEST(XmlPath, AnElementIsAtItsFullPathOnly) {
  const xml::LoadResult loaded =
      xml::loadDocumentFromText("<ZL_LIST><ZAP><Z_SL><SL><DS1>A</DS1></SL></Z_SL></ZAP></ZL_LIST>");
  ASSERT_TRUE(loaded.document);
  // Four steps down from ZL_LIST: ZAP, Z_SL, SL and DS1.
  const xml::Node ds1 =
      xml::rootElement(*loaded.document).first_child().first_child().first_child().first_child();
  struct PathCase {
    const char* path;
    bool at;
  };
  // The misses cover a wrong name at the end or in the middle, a skipped level, an extra level
  // above the root, a missing leading slash, a name cut short, and slashes that are doubled or
  // trailing. None of them is normalised away.
  const PathCase cases[] = {
      {"/ZL_LIST/ZAP/Z_SL/SL/DS1", true},
      {"/ZL_LIST/ZAP/Z_SL/SL/DS2", false},
      {"/ZL_LIST/ZAP/Z_SL/DS1", false},
      {"/X/ZL_LIST/ZAP/Z_SL/SL/DS1", false},
      {"/ZL_LIST/ZAQ/Z_SL/SL/DS1", false},
      {"ZAP/Z_SL/SL/DS1", false},
      {"/ZAP/Z_SL/SL/DS1", false},
      {"/ZL_LIST/ZAP/Z_SL/SL/DS", false},
      {"/ZL_LIST/ZAP/Z_SL/SL/DS1/", false},
      {"/ZL_LIST//ZAP/Z_SL/SL/DS1", false},
      {"/", false},
      {"", false},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(isAtPath(ds1, c.path), c.at);
    EXPECT_EQ(PathPattern(c.path).matches(ds1), c.at);
  }
  EXPECT_TRUE(isAtPath(xml::rootElement(*loaded.document), "/ZL_LIST"));
  EXPECT_TRUE(PathPattern("/ZL_LIST").matches(xml::rootElement(*loaded.document)));
  // An empty node has no names, so only the empty path fits it; a single slash already counts as
  // something more.
  EXPECT_TRUE(isAtPath(xml::Node(), ""));
  EXPECT_TRUE(PathPattern("").matches(xml::Node()));
  EXPECT_FALSE(isAtPath(xml::Node(), "/"));
  EXPECT_FALSE(PathPattern("/").matches(xml::Node()));
  EXPECT_FALSE(isAtPath(xml::Node(), "/ZL_LIST"));
  EXPECT_FALSE(PathPattern("/ZL_LIST").matches(xml::Node()));
}

}  // namespace
}  // namespace flk::logic
