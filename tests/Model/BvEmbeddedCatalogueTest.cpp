/*
 * Loads the embedded preset catalogues through BvPresetCatalog::get by name and tag, then checks
 * their JSON rows. expectRow compares one row against an ordered list of expected members, where
 * the C++ type of each expected value decides which JSON type the member must have. The first test
 * pins the first rows of K200 C and K200 R value by value. The second test walks fourteen
 * catalogues and checks their code lists, row counts, rising spans, member order against the key
 * lists that keys() builds, and the JSON type of each member.
 */
#include "BvPresetCatalog.h"

#include <QString>
#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

namespace
{
using ExpectedValue = std::variant<std::string, int, double, std::vector<int>>;
using Member = std::pair<const char*, ExpectedValue>;

// Checks that row has exactly these members, in this order, each with its JSON type and value:
// strings, integers written without a fraction, doubles written with one, integer arrays.
void expectRow(const rapidjson::Value& row, const std::vector<Member>& members)
{
    // A failing ASSERT here returns from this helper only, and the calling test goes on with its
    // next check.
    ASSERT_TRUE(row.IsObject());
    // Matching the count, together with the in-order walk below, pins both the set and the order
    // of the members.
    ASSERT_EQ(row.MemberCount(), members.size());
    // Advanced in step with members; the count check above keeps it from running past the row's
    // end.
    auto actual = row.MemberBegin();
    for (const auto& [key, value] : members)
    {
        // Tags every failure below with the member name being checked.
        SCOPED_TRACE(key);
        EXPECT_STREQ(actual->name.GetString(), key);
        const rapidjson::Value& v = actual->value;
        // The expected alternative picks the JSON check: a string must be a string, an int must be
        // stored as an integer and a double as a double, and each value is compared exactly.
        if (const auto* text = std::get_if<std::string>(&value))
            EXPECT_TRUE(v.IsString() && v.GetString() == *text);
        else if (const auto* integer = std::get_if<int>(&value))
            EXPECT_TRUE(v.IsInt() && v.GetInt() == *integer);
        else if (const auto* number = std::get_if<double>(&value))
            EXPECT_TRUE(v.IsDouble() && v.GetDouble() == *number);
        else
        {
            // The only alternative left, so std::get cannot throw here.
            const auto& list = std::get<std::vector<int>>(value);
            ASSERT_TRUE(v.IsArray());
            std::vector<int> read;
            for (const rapidjson::Value& entry : v.GetArray())
            {
                // A non-integer entry stops this member's check before the lists are compared.
                ASSERT_TRUE(entry.IsInt());
                read.push_back(entry.GetInt());
            }
            // Whole vectors are compared, so the lengths must match as well as the entries.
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
    // The name selects the catalogue and the tag goes with it; the tag pairs C with
    // BvProductBuilder_C_200 and R with BvProductBuilder_R_200.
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

namespace
{
// The members of every row of a group, in the order the rows hold them.
const std::vector<std::string> head{"Codice", "Tipologia", "Luce max"};
// Members after the group-specific ones. "Sovrap-long" has no "Intervalli-" prefix, so the type
// loop below expects it to be a double.
const std::vector<std::string> lists{"Intervalli-piastra-1", "Intervalli-piastra-2", "Intervalli-offset-long",
                                     "Sovrap-long"};

// Builds head, then middle, then lists. For example, circleKeys is 3 + 6 + 4 = 13 names, which
// matches the 13 members of K200 C's first row.
std::vector<std::string> keys(std::vector<std::string> middle)
{
    std::vector<std::string> all = head;
    all.insert(all.end(), middle.begin(), middle.end());
    all.insert(all.end(), lists.begin(), lists.end());
    return all;
}

const std::vector<std::string> circleKeys =
    keys({"Area", "Sviluppo", "Intervalli totali", "Piastre totali", "Rt", "at"});
const std::vector<std::string> pipeArchKeys =
    keys({"Freccia tot", "Area", "Sviluppo", "Step h", "Intervalli totali", "Piastre totali", "Rt", "at",
          "Rc", "ac", "Rb", "ab"});
const std::vector<std::string> archKeys =
    keys({"Freccia tot", "Area", "Sviluppo", "Intervalli totali", "Piastre totali", "Rt", "at"});
const std::vector<std::string> ovalFootingKeys =
    keys({"Freccia tot", "Area", "Sviluppo", "Step h", "Intervalli totali", "Piastre totali", "Rt", "at",
          "Rc", "ac", "x1", "x2"});
const std::vector<std::string> lowArchKeys =
    keys({"Luce app", "Freccia tot", "Freccia sup", "Area", "Sviluppo", "Step h", "Intervalli totali",
          "Piastre totali", "Rt", "at", "Rc", "ac", "x1", "x2"});
const std::vector<std::string> highArchKeys =
    keys({"Luce app", "Freccia tot", "Freccia sup", "Area", "Sviluppo", "Step h", "Intervalli totali",
          "Piastre totali", "Rt", "at", "Rc", "ac", "Rf", "af", "x1", "x2"});

// Only these two counts are integers; every other scalar except the code and the type is a double.
bool isIntegerKey(const std::string& key)
{
    return key == "Intervalli totali" || key == "Piastre totali";
}
} // namespace

// Sizes, codes, member order and the JSON type of every value of the fourteen catalogues.
TEST(BvEmbeddedCatalogue, catalogueSizesCodesAndTypes)
{
    // One catalogue: its lookup name and tag, its row count, the prefix of its codes and its
    // expected member order.
    struct Case
    {
        const char* name;
        const char* tag;
        int rows;
        const char* prefix;
        const std::vector<std::string>* keys;
    };
    const Case cases[] = {
        {"K70_C", "BvProductBuilder_C_70", 11, "C", &circleKeys},
        {"K100_C", "BvProductBuilder_C_100", 18, "C", &circleKeys},
        {"K100_E", "BvProductBuilder_E_100", 7, "E", &pipeArchKeys},
        {"K100_R", "BvProductBuilder_R_100", 13, "R", &pipeArchKeys},
        {"K200_C", "BvProductBuilder_C_200", 79, "C", &circleKeys},
        {"K200_E", "BvProductBuilder_E_200", 35, "E", &pipeArchKeys},
        {"K200_R", "BvProductBuilder_R_200", 21, "R", &pipeArchKeys},
        {"K200_RA", "BvProductBuilder_RA_200", 29, "RA", &pipeArchKeys},
        {"K200_TC", "BvProductBuilder_TC_200", 29, "TC", &pipeArchKeys},
        {"K200_TR", "BvProductBuilder_TR_200", 25, "TR", &pipeArchKeys},
        {"K200_A", "BvProductBuilder_A_200", 90, "A", &archKeys},
        {"K200_HPE", "BvProductBuilder_HPE_200", 42, "HPE", &ovalFootingKeys},
        {"K200_LPA", "BvProductBuilder_LPA_200", 42, "LPA", &lowArchKeys},
        {"K200_HPA", "BvProductBuilder_HPA_200", 20, "HPA", &highArchKeys},
    };
    // Sum of every row count, checked at the end against 461.
    int total = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const BvPresetCatalog* catalogue = BvPresetCatalog::get(c.name, c.tag);
        QStringList expected;
        // Codes run from 1 up to rows with no gaps. K70_C expects "C-1" to "C-11", and K100_R
        // expects "R-1N", "R-2N", "R-3" and so on.
        for (int k = 1; k <= c.rows; ++k)
        {
            // K100 R's first two models carry the suffix N.
            const bool suffixN = std::string(c.name) == "K100_R" && k <= 2;
            // An empty third argument leaves no suffix.
            expected << QString("%1-%2%3").arg(c.prefix).arg(k).arg(suffixN ? "N" : "");
        }
        EXPECT_EQ(catalogue->codes(), expected);
        ASSERT_TRUE(catalogue->document().IsArray());
        // The document must hold exactly as many rows as there are codes.
        ASSERT_EQ(catalogue->document().Size(), rapidjson::SizeType(c.rows));
        total += c.rows;
        // Starting at 0 lets any non-negative first span pass; each later span must not be smaller
        // than the one before it.
        double previousSpan = 0.0;
        for (const rapidjson::Value& row : catalogue->document().GetArray())
        {
            // Sizes grow with the code number.
            ASSERT_TRUE(row.IsObject());
            const double span = row["Luce max"].GetDouble();
            EXPECT_GE(span, previousSpan) << row["Codice"].GetString();
            previousSpan = span;
            ASSERT_TRUE(row.IsObject());
            std::vector<std::string> names;
            for (const auto& member : row.GetObject())
            {
                const std::string key = member.name.GetString();
                names.push_back(key);
                const rapidjson::Value& v = member.value;
                if (key == "Codice" || key == "Tipologia")
                    EXPECT_TRUE(v.IsString()) << key;
                else if (isIntegerKey(key))
                    EXPECT_TRUE(v.IsInt()) << key;
                else if (key.rfind("Intervalli-", 0) == 0)
                {
                    ASSERT_TRUE(v.IsArray()) << key;
                    for (const rapidjson::Value& entry : v.GetArray())
                        EXPECT_TRUE(entry.IsInt()) << key;
                }
                else
                    EXPECT_TRUE(v.IsDouble()) << key;
            }
            // Order matters: the same names in another order fail.
            EXPECT_EQ(names, *c.keys) << row["Codice"].GetString();
        }
    }
    // 11+18+7+13+79+35+21+29+29+25+90+42+42+20 = 461.
    EXPECT_EQ(total, 461);
}
