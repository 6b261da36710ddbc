// A lesson's page as search reads it, where the build has no HTML parser.
#include "search/index.h"

namespace corvanta::search {

std::string PageText(std::string_view html) { return ReadPageLite(html).text; }

PageRead ReadPage(std::string_view html) { return ReadPageLite(html); }

}  // namespace corvanta::search
