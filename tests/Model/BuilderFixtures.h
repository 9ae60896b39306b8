#pragma once

#include "BvProductData.h"
#include "BvProductType.h"
#include "VantrelTestSupport.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Catalogue rows for the builder tests, written into a real user preset folder so that they reach
// the builders exactly as a user's presets do (appended after the embedded rows).
namespace BuilderTest
{
// One catalogue row as JSON member texts in order; values are raw JSON ("2.0" and "2" differ).
class Row
{
public:
    Row(std::initializer_list<std::pair<std::string, std::string>> members) : m_members(members) {}
    // The row with key set to value (added at the end when missing).
    Row with(const std::string& key, const std::string& value) const;
    Row without(const std::string& key) const;
    std::string json() const;

private:
    std::vector<std::pair<std::string, std::string>> m_members;
};

// The given K200 C "C-1" and K200 R "R-1" rows, and rows of the other groups built to the
// catalogue identities (E oval, A arch, HPE, HPA and LPA on footings).
Row rowC1();
Row rowR1();
Row rowE();
Row rowA();
Row rowHPE();
Row rowHPA();
Row rowLPA();
// The fixture row of a product type's parameter group.
Row rowOfType(BvProductType::Value type);

// A product row of type that selects the catalogue row at index; the other fields are the defaults.
BvProductData rowAt(BvProductType::Value type, int64_t index);
// Sets each row's soil cover so that every soil top stands cover above the highest structure of the
// rows, as the embedded catalogues build them at the given mesh sizes: level neighbouring soil
// blocks then meet along their common sides.
void levelSoilTops(std::vector<BvProductData>& rows, double cover, double fineMeshSize, double soilMeshSize);
// The message of the BvException that call raises, or "" when it raises none.
std::string messageOf(const std::function<void()>& call);

// A user preset folder; the catalogues read it while the object lives and forget it afterwards.
class PresetFolder
{
public:
    PresetFolder() = default;
    PresetFolder(const PresetFolder&) = delete;
    PresetFolder& operator=(const PresetFolder&) = delete;
    ~PresetFolder();

    // Writes rows as the preset file of the catalogue of type, reloads the catalogues and answers
    // the catalogue index of the first row.
    int64_t install(BvProductType::Value type, const std::vector<Row>& rows);

private:
    VantrelTest::TempDir m_dir;
};
} // namespace BuilderTest
