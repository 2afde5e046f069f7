// Joining whole PDF documents into one: objects renumbered, references in
// dictionaries followed and nothing else touched, the pages in order.
#include "platform/host/pdf/pdf_joiner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pdf_text.h"

namespace qv {
namespace {

// A document of the given objects, numbered from 1, with its table and trailer.
std::string document(const std::vector<std::string>& objects, int root, int info) {
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so it is the byte position of its "N 0 obj" line.
        // The first is 9, the length of the header line.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // One entry more than there are objects, since entry 0 heads the free list: six objects give
    // "0 7".
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        const std::string digits = std::to_string(offset);
        // Table entries have a fixed width of 20 bytes, so the offset is padded to ten digits: 9
        // becomes 0000000009.
        pdf += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root " +
           std::to_string(root) + " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// The length counts the data alone, not the line end put before endstream.
std::string stream(const std::string& data) {
    return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// A page that shows `text`, with references where a careless reader would
// see some: in a string, a comment and the page's content.
std::string onePage(const std::string& text, const std::string& title) {
    // The order of the list fixes the numbers that the references use: 1 info, 2 page, 3 page
    // tree, 4 font, 5 content, 6 catalog. Moving an entry means changing them all, and the root
    // and info arguments too.
    return document(
        {"<< /Title (" + title + ") /Producer (made 1 0 R by hand) >>",
         "<< /Type /Page % 5 0 R\n /Parent 3 0 R /MediaBox [0 0 200 100] /Contents 5 0 R"
         " /Resources << /Font << /F1 4 0 R >> >> >>",
         "<< /Type /Pages /Kids [ 2 0 R ] /Count 1 >>",
         "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>",
         stream("BT /F1 12 Tf 10 50 Td (" + text + ") Tj ET"), "<< /Type /Catalog /Pages 3 0 R >>"},
        6, 1);
}

TEST(PdfJoiner, JoinsThePagesInOrderUnderTheFirstTitle) {
    if (!test::requirePoppler() || !test::requireQpdf())
        return;
    test::PdfBytes sink;
    pdf::PdfJoiner joiner(sink);
    // Each document numbers its objects 1 to 6, so the three collide unless the joiner renumbers
    // them.
    for (const char* text : {"first 2 0 R", "second", "third"})
        ASSERT_TRUE(joiner.add(onePage(text, std::string("Title of ") + text)));
    ASSERT_TRUE(joiner.finish());
    EXPECT_EQ(joiner.pages(), 3u);
    EXPECT_TRUE(test::pdfIsSound(sink.bytes));
    const auto info = test::pdfInfo(sink.bytes);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->pages, 3);
    EXPECT_EQ(info->title, "Title of first 2 0 R");
    using Pages = std::vector<std::vector<std::string>>;
    EXPECT_EQ(test::pdfPages(sink.bytes), (Pages{{"first 2 0 R"}, {"second"}, {"third"}}));
    // Strings and comments keep their words; a stream its bytes.
    EXPECT_NE(sink.bytes.find("/Producer (made 1 0 R by hand)"), std::string::npos);
    EXPECT_NE(sink.bytes.find("% 5 0 R\n"), std::string::npos);
}

TEST(PdfJoiner, RefusesWhatIsNotSuchADocument) {
    const std::string good = onePage("x", "t");
    std::string farTable = good;
    // Overwrites the first digit after the last startxref: the offset 464 becomes 964, past the
    // end of a file of under 700 bytes.
    farTable.replace(farTable.rfind("startxref\n") + 10, 1, "9");
    std::string badKid = good;
    // Both replacements are as long as what they replace, so the offsets in the table stay right
    // and the reference is the only defect. The table ends at object 6.
    badKid.replace(badKid.find("[ 2 0 R ]"), 9, "[ 9 0 R ]");
    std::string badReference = good;
    badReference.replace(badReference.find("/F1 4 0 R"), 9, "/F1 8 0 R");
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"no document at all", "plain text"},
        {"no table where startxref points", farTable},
        {"a page that is not in the table", badKid},
        {"a reference past the table", badReference},
        {"cut short", good.substr(0, good.size() / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::PdfBytes sink;
        // A new joiner for each case, because a refusal also makes it refuse the good document
        // that follows.
        pdf::PdfJoiner joiner(sink);
        EXPECT_FALSE(joiner.add(c.bytes));
        EXPECT_FALSE(joiner.add(good));  // it stays failed
        EXPECT_FALSE(joiner.finish());
    }
}

}  // namespace
}  // namespace qv
