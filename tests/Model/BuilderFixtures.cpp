/*
 * Fixtures for the product builder tests. Row holds an ordered list of JSON keys and raw value
 * texts, with copy-and-edit helpers and a serializer. One function per product family returns a
 * catalogue row, and rowOfType picks the row for a product type. levelSoilTops sets every row's
 * soil height so that all tops land at one level, and messageOf returns the text of a thrown
 * BvException. PresetFolder writes rows into a catalogue JSON file in its directory, points
 * BvPresetCatalog at that directory, and clears the setting again in its destructor.
 */
#include "BuilderFixtures.h"

#include "BvException.h"
#include "BvPresetCatalog.h"
#include "BvProductBuilderCommon.h"
#include "BvProductBuilderFactory.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

namespace BuilderTest
{
// Returns an edited copy: an existing key keeps its position, and a new key is appended. Values
// are raw JSON text, so string values must carry their own quotes.
Row Row::with(const std::string& key, const std::string& value) const
{
    Row row = *this;
    auto found = std::find_if(row.m_members.begin(), row.m_members.end(),
                              [&](const auto& member) { return member.first == key; });
    if (found == row.m_members.end())
        row.m_members.emplace_back(key, value);
    else
        found->second = value;
    return row;
}

// Every member with that key is removed; an absent key leaves the copy unchanged.
Row Row::without(const std::string& key) const
{
    Row row = *this;
    row.m_members.erase(std::remove_if(row.m_members.begin(), row.m_members.end(),
                                       [&](const auto& member) { return member.first == key; }),
                        row.m_members.end());
    return row;
}

std::string Row::json() const
{
    std::string text = "{";
    for (const auto& [key, value] : m_members)
        text += (text.size() > 1 ? ", \"" : "\"") + key + "\": " + value;
    return text + "}";
}

// The two rows the catalogue description gives.
Row rowC1()
{
    return {{"Codice", "\"C-1\""},
            {"Tipologia", "\"K200\""},
            {"Luce max", "1.57"},
            {"Area", "1.96"},
            {"Sviluppo", "4.93"},
            {"Intervalli totali", "21"},
            {"Piastre totali", "3"},
            {"Rt", "790.0"},
            {"at", "360.0"},
            {"Intervalli-piastra-1", "[7, 7, 7]"},
            {"Intervalli-piastra-2", "[7, 7, 7]"},
            {"Intervalli-offset-long", "[0, 0, 0]"},
            {"Sovrap-long", "100.0"}};
}

Row rowR1()
{
    return {{"Codice", "\"R-1\""},
            {"Tipologia", "\"K200\""},
            {"Luce max", "2.194238"},
            {"Freccia tot", "1.686151"},
            {"Area", "2.884"},
            {"Sviluppo", "6.11"},
            {"Step h", "1.032"},
            {"Intervalli totali", "26"},
            {"Piastre totali", "5"},
            {"Rt", "1146.83"},
            {"at", "129.15"},
            {"Rc", "633.624"},
            {"ac", "85.0"},
            {"Rb", "1548.839"},
            {"ab", "60.853"},
            {"Intervalli-piastra-1", "[7, 4, 4, 7, 4]"},
            {"Intervalli-piastra-2", "[7, 4, 7, 4, 4]"},
            {"Intervalli-offset-long", "[0, 2, 0, 0, 2]"},
            {"Sovrap-long", "100.0"}};
}

// An oval with at + ac = 180: S = 2Rc + 2(Rt - Rc) cos(ac/2), F = 2Rt - 2(Rt - Rc) sin(ac/2).
Row rowE()
{
    // With radii at a thousand times the length scale: S = 2000 + 2000·cos 50° ≈ 3285.575 →
    // 3.285575 and F = 4000 − 2000·sin 50° ≈ 2467.911 → 2.467911. Sviluppo is the whole oval,
    // 2(Rt·at + Rc·ac) = 2(2792.527 + 1745.329) ≈ 9075.712 in radians.
    return {{"Codice", "\"E-T\""},
            {"Tipologia", "\"K200\""},
            {"Luce max", "3.285575"},
            {"Freccia tot", "2.467911"},
            {"Area", "6.5"},
            {"Sviluppo", "9.075712"},
            {"Step h", "1.2"},
            {"Intervalli totali", "39"},
            {"Piastre totali", "4"},
            {"Rt", "2000.0"},
            {"at", "80.0"},
            {"Rc", "1000.0"},
            {"ac", "100.0"},
            {"Intervalli-piastra-1", "[11, 8, 12, 8]"},
            {"Intervalli-piastra-2", "[11, 8, 12, 8]"},
            {"Intervalli-offset-long", "[0, 2, 0, 2]"},
            {"Sovrap-long", "100.0"}};
}

// One arc of 120 degrees on a radius of 1 m: S = 2 Rt sin(60), F = Rt (1 - cos 60).
Row rowA()
{
    // S = 2000·sin 60° ≈ 1732.0508, F = 1000·(1 − cos 60°) = 500, and Sviluppo = Rt·at =
    // 1000·2.0943951. This row has no Intervalli-offset-long key.
    return {{"Codice", "\"A-T\""},
            {"Tipologia", "\"K200\""},
            {"Luce max", "1.7320508"},
            {"Freccia tot", "0.5"},
            {"Area", "0.6"},
            {"Sviluppo", "2.0943951"},
            {"Intervalli totali", "9"},
            {"Piastre totali", "3"},
            {"Rt", "1000.0"},
            {"at", "120.0"},
            {"Intervalli-piastra-1", "[3, 3, 3]"},
            {"Intervalli-piastra-2", "[3, 3, 3]"},
            {"Sovrap-long", "100.0"}};
}

Row rowHPE()
{
    // Reuses the oval's geometry under a new code; x1 and x2 are appended as new keys.
    return rowE().with("Codice", "\"HPE-T\"").with("x1", "250.0").with("x2", "300.0");
}

Row rowHPA()
{
    // Sviluppo = Rt·at + 2Rc·ac + 2Rf·af = 4188.790 + 1745.329 + 1396.263 ≈ 7330.383 (angles in
    // radians). This row has no Sovrap-long key.
    return {{"Codice", "\"HPA-T\""},
            {"Tipologia", "\"K200\""},
            {"Luce max", "4.571150"},
            {"Luce app", "4.329921"},
            {"Freccia tot", "2.151951"},
            {"Freccia sup", "1.467911"},
            {"Area", "8.0"},
            {"Sviluppo", "7.330383"},
            {"Step h", "1.5"},
            {"Intervalli totali", "31"},
            {"Piastre totali", "7"},
            {"Rt", "3000.0"},
            {"at", "80.0"},
            {"Rc", "1000.0"},
            {"ac", "50.0"},
            {"Rf", "2000.0"},
            {"af", "20.0"},
            {"x1", "300.0"},
            {"x2", "400.0"},
            {"Intervalli-piastra-1", "[3, 4, 6, 6, 5, 4, 3]"},
            {"Intervalli-piastra-2", "[3, 4, 6, 6, 5, 4, 3]"},
            {"Intervalli-offset-long", "[0, 0, 0, 0, 0, 0, 0]"}};
}

Row rowLPA()
{
    // Sviluppo = Rt·at + 2Rc·ac = 6283.185 + 2094.395 ≈ 8377.580.
    return {{"Codice", "\"LPA-T\""},
            {"Tipologia", "\"K200\""},
            {"Luce max", "5.464102"},
            {"Luce app", "5.196152"},
            {"Freccia tot", "2.5"},
            {"Freccia sup", "2.0"},
            {"Area", "11.0"},
            {"Sviluppo", "8.377580"},
            {"Step h", "2.0"},
            {"Intervalli totali", "36"},
            {"Piastre totali", "5"},
            {"Rt", "3000.0"},
            {"at", "120.0"},
            {"Rc", "1000.0"},
            {"ac", "60.0"},
            {"x1", "350.0"},
            {"x2", "600.0"},
            {"Intervalli-piastra-1", "[5, 9, 9, 9, 4]"},
            {"Intervalli-piastra-2", "[5, 9, 9, 9, 4]"},
            {"Intervalli-offset-long", "[0, 0, 0, 0, 0]"},
            {"Sovrap-long", "100.0"}};
}

Row rowOfType(BvProductType::Value type)
{
    // All three C types share the C-1 row, and any type not listed falls through to the R-1 row.
    switch (type)
    {
    case BvProductType::C_70:
    case BvProductType::C_100:
    case BvProductType::C_200:
        return rowC1();
    case BvProductType::E_100:
    case BvProductType::E_200:
        return rowE();
    case BvProductType::A_200:
        return rowA();
    case BvProductType::HPE_200:
        return rowHPE();
    case BvProductType::HPA_200:
        return rowHPA();
    case BvProductType::LPA_200:
        return rowLPA();
    default:
        return rowR1();
    }
}

BvProductData rowAt(BvProductType::Value type, int64_t index)
{
    // Only the type and the catalogue index are set; every other field keeps its default.
    BvProductData row;
    row.category = type;
    row.product_index = index;
    return row;
}

// rows must not be empty, since the result of max_element is dereferenced.
void levelSoilTops(std::vector<BvProductData>& rows, double cover, double fineMeshSize, double soilMeshSize)
{
    std::vector<double> heights;
    for (const BvProductData& row : rows)
    {
        const boost::shared_ptr<BvProductBuilder> b =
            BvProductBuilderFactory::instance().getBuilder(static_cast<BvProductType::Value>(row.category));
        b->setMeshSizes(fineMeshSize, soilMeshSize);
        b->setParameters(row);
        double sL, sR, bottom, top, stL, stR;
        b->extents(sL, sR, bottom, top, stL, stR);
        // The height is taken net of the row's current soil_height, so the levelling below
        // replaces that value rather than adding to it.
        heights.push_back(top - bottom - row.soil_height);
    }
    // With heights 2 and 3 and a cover of 0.5, top is 3.5 and the soil heights become 1.5 and 0.5.
    const double top = *std::max_element(heights.begin(), heights.end()) + cover;
    for (size_t k = 0; k < rows.size(); ++k)
        rows[k].soil_height = top - heights[k];
}

std::string messageOf(const std::function<void()>& call)
{
    // Only BvException is caught; any other exception passes to the test. A call that returns
    // normally gives an empty string.
    try
    {
        call();
    }
    catch (const BvException& e)
    {
        return e.what();
    }
    return std::string();
}

PresetFolder::~PresetFolder()
{
    // An empty path clears the custom catalogue directory.
    BvPresetCatalog::setCustomCulvertsDir(QString());
}

int64_t PresetFolder::install(BvProductType::Value type, const std::vector<Row>& rows)
{
    const auto builder = BvProductBuilderFactory::instance().getBuilder(type);
    // A reference dynamic_cast throws std::bad_cast when the builder does not derive from
    // BvProductBuilderCommon.
    const auto& common = dynamic_cast<const BvProductBuilderCommon&>(*builder);
    std::string text = "[\n";
    for (size_t i = 0; i < rows.size(); ++i)
        text += rows[i].json() + (i + 1 < rows.size() ? ",\n" : "\n");
    text += "]\n";
    QFile file(m_dir.filePath(QString(common.catalogueName()) + ".json"));
    // EXPECT rather than ASSERT, so a failed write is recorded and install still goes on to
    // register the folder.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    EXPECT_EQ(file.write(text.data(), static_cast<qint64>(text.size())), static_cast<qint64>(text.size()));
    file.close();
    // The directory is registered only after the file is closed, so the catalogue finds the file
    // complete. With 10 codes and 2 user rows, install returns 8.
    BvPresetCatalog::setCustomCulvertsDir(m_dir.path());
    // Every fixture row has a code, so the user rows are the last entries of the code list.
    return builder->configurationCodes().size() - static_cast<int64_t>(rows.size());
}
} // namespace BuilderTest
