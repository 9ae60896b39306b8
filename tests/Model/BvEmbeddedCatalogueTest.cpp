#include "BvPresetCatalog.h"

#include <QString>
#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

namespace
{
using Expected = std::variant<std::string, int, double, std::vector<int>>;
using Member = std::pair<const char*, Expected>;

// Checks that row has exactly these members, in this order, each with its JSON type and value:
// strings, integers written without a fraction, doubles written with one, integer arrays.
void expectRow(const rapidjson::Value& row, const std::vector<Member>& members)
{
    ASSERT_TRUE(row.IsObject());
    ASSERT_EQ(row.MemberCount(), members.size());
    auto actual = row.MemberBegin();
    for (const auto& [key, value] : members)
    {
        SCOPED_TRACE(key);
        EXPECT_STREQ(actual->name.GetString(), key);
        const rapidjson::Value& v = actual->value;
        if (const auto* text = std::get_if<std::string>(&value))
            EXPECT_TRUE(v.IsString() && v.GetString() == *text);
        else if (const auto* integer = std::get_if<int>(&value))
            EXPECT_TRUE(v.IsInt() && v.GetInt() == *integer);
        else if (const auto* number = std::get_if<double>(&value))
            EXPECT_TRUE(v.IsDouble() && v.GetDouble() == *number);
        else
        {
            const auto& list = std::get<std::vector<int>>(value);
            ASSERT_TRUE(v.IsArray());
            std::vector<int> read;
            for (const rapidjson::Value& entry : v.GetArray())
            {
                ASSERT_TRUE(entry.IsInt());
                read.push_back(entry.GetInt());
            }
            EXPECT_EQ(read, list);
        }
        ++actual;
    }
}
} // namespace

// The two rows every catalogue of this program must hold as they are (the first rows of K200 C and
// K200 R), member by member.
TEST(BvEmbeddedCatalogue, givenRowsAreReproducedExactly)
{
    const BvPresetCatalog* c = BvPresetCatalog::get("K200_C", "BvProductBuilder_C_200");
    ASSERT_TRUE(c->document().IsArray());
    ASSERT_FALSE(c->document().Empty());
    expectRow(c->document()[0], {{"Codice", std::string("C-1")},
                                 {"Tipologia", std::string("K200")},
                                 {"Luce max", 1.57},
                                 {"Area", 1.96},
                                 {"Sviluppo", 4.93},
                                 {"Intervalli totali", 21},
                                 {"Piastre totali", 3},
                                 {"Rt", 790.0},
                                 {"at", 360.0},
                                 {"Intervalli-piastra-1", std::vector<int>{7, 7, 7}},
                                 {"Intervalli-piastra-2", std::vector<int>{7, 7, 7}},
                                 {"Intervalli-offset-long", std::vector<int>{0, 0, 0}},
                                 {"Sovrap-long", 100.0}});

    const BvPresetCatalog* r = BvPresetCatalog::get("K200_R", "BvProductBuilder_R_200");
    ASSERT_TRUE(r->document().IsArray());
    ASSERT_FALSE(r->document().Empty());
    expectRow(r->document()[0], {{"Codice", std::string("R-1")},
                                 {"Tipologia", std::string("K200")},
                                 {"Luce max", 2.194238},
                                 {"Freccia tot", 1.686151},
                                 {"Area", 2.884},
                                 {"Sviluppo", 6.11},
                                 {"Step h", 1.032},
                                 {"Intervalli totali", 26},
                                 {"Piastre totali", 5},
                                 {"Rt", 1146.83},
                                 {"at", 129.15},
                                 {"Rc", 633.624},
                                 {"ac", 85.0},
                                 {"Rb", 1548.839},
                                 {"ab", 60.853},
                                 {"Intervalli-piastra-1", std::vector<int>{7, 4, 4, 7, 4}},
                                 {"Intervalli-piastra-2", std::vector<int>{7, 4, 7, 4, 4}},
                                 {"Intervalli-offset-long", std::vector<int>{0, 2, 0, 0, 2}},
                                 {"Sovrap-long", 100.0}});
}
