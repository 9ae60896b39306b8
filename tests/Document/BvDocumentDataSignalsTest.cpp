/*
 * Checks that every setter of BvDocumentData emits exactly its own signals, in order, and emits
 * nothing when the value is equal, refused or out of range. Each table case builds a fresh
 * document and runs an optional prepare step. It then connects a SignalRecorder and runs the act
 * step, so only the act's signals are compared with the expected strings, followed by an optional
 * check of the stored values. Two further tests show that listeners already read the new value and
 * that the signals' declaration order matches a fixed list.
 */
#include "BvDocumentData.h"
#include "VantrelTestSupport.h"

#include <QMetaMethod>

#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Records every signal of a document in emission order as "name(argument)", with " loading"
// appended when the document's loading flag is set while the signal is delivered.
class SignalRecorder
{
public:
    // The argument type of each signal selects one of the two on() overloads. productDataChanged
    // gets its own lambda because its BvProductData argument is recorded by its index instead of
    // being streamed.
    explicit SignalRecorder(BvDocumentData& data) : m_data(data)
    {
        using D = BvDocumentData;
        on(&D::productDataCountChanged, "productDataCountChanged");
        QObject::connect(&data, &D::productDataChanged,
                         [this](BvProductData row)
                         { add("productDataChanged", "index " + text(row.index)); });
        on(&D::productBuildErrorChanged, "productBuildErrorChanged");
        on(&D::numLayersChanged, "numLayersChanged");
        on(&D::soilMaterialChanged, "soilMaterialChanged");
        on(&D::topLayerCountChanged, "topLayerCountChanged");
        on(&D::topLayerMaterialChanged, "topLayerMaterialChanged");
        on(&D::meshSizesChanged, "meshSizesChanged");
        on(&D::selfWeightChanged, "selfWeightChanged");
        on(&D::gammaSelfWeightChanged, "gammaSelfWeightChanged");
        on(&D::gammaGenericChanged, "gammaGenericChanged");
        on(&D::verificationInputsChanged, "verificationInputsChanged");
        on(&D::metadataChanged, "metadataChanged");
        on(&D::trafficSchemeChanged, "trafficSchemeChanged");
        on(&D::railwaySWParamsChanged, "railwaySWParamsChanged");
        on(&D::roadLoadParamsChanged, "roadLoadParamsChanged");
        on(&D::trafficLoadRenderModeChanged, "trafficLoadRenderModeChanged");
        on(&D::distributedProfilePointAdded, "distributedProfilePointAdded");
        on(&D::distributedProfilePointRemoved, "distributedProfilePointRemoved");
        on(&D::distributedProfilePointChanged, "distributedProfilePointChanged");
        on(&D::distributedProfileReset, "distributedProfileReset");
        on(&D::lineLoadPointAdded, "lineLoadPointAdded");
        on(&D::lineLoadPointRemoved, "lineLoadPointRemoved");
        on(&D::lineLoadPointChanged, "lineLoadPointChanged");
        on(&D::lineLoadReset, "lineLoadReset");
        on(&D::analysisSettingsChanged, "analysisSettingsChanged");
        on(&D::resultDisplayChanged, "resultDisplayChanged");
    }

    // Recorded strings in emission order, such as "gammaGenericChanged(1)" or "meshSizesChanged()
    // loading".
    std::vector<std::string> calls;

private:
    // With boolalpha a bool prints as true or false. A double uses the default stream format, so
    // 1.0 becomes "1" and 1.35 stays "1.35", as the expected strings rely on.
    template <typename T> static std::string text(T value)
    {
        std::ostringstream out;
        out << std::boolalpha << value;
        return out.str();
    }

    void add(const std::string& name, const std::string& argument)
    {
        // loading() is read at delivery time, so the suffix shows the flag as it stands while the
        // signal is emitted. This is how setContents is seen to emit every signal inside its
        // loading phase.
        calls.push_back(name + "(" + argument + ")" + (m_data.loading() ? " loading" : ""));
    }

    void on(void (BvDocumentData::*signal)(), const std::string& name)
    {
        QObject::connect(&m_data, signal, [this, name] { add(name, ""); });
    }

    // Arg is deduced from the signal's pointer type, so one template serves every one-argument
    // signal.
    template <typename Arg> void on(void (BvDocumentData::*signal)(Arg), const std::string& name)
    {
        QObject::connect(&m_data, signal, [this, name](Arg value) { add(name, text(value)); });
    }

    BvDocumentData& m_data;
};

using Action = std::function<void(BvDocumentData&)>;

// The name feeds SCOPED_TRACE, and expected must match the act's signals exactly, so an empty list
// means the act must emit nothing.
struct SignalCase
{
    const char* name;
    Action prepare; // may be empty; its signals are not recorded
    Action act;
    std::vector<std::string> expected;
    std::function<void(const BvDocumentData&)> check; // may be empty
};

// Default parameters with one field changed, so each railway case differs from the default in just
// that field and proves the setter compares it.
BvRailwaySWParams railway(const std::function<void(BvRailwaySWParams&)>& change)
{
    BvRailwaySWParams params;
    change(params);
    return params;
}

// The same single-field variation for the road parameters.
BvRoadLoadParams road(const std::function<void(BvRoadLoadParams&)>& change)
{
    BvRoadLoadParams params;
    change(params);
    return params;
}

const std::vector<SignalCase>& signalCases()
{
    using D = BvDocumentData;
    // Built once and shared by every run. The cases pin the defaults (fine mesh 0.06, soil mesh
    // 0.4) and the refusal of zero and negative sizes. They also pin the traffic scheme rule:
    // scheme 4 sets the generic factor to 1.35 and emits that change before the scheme signal,
    // returning to 0 restores 1.5, 4 to 5 leaves the factor alone, and scheme 1 with the factor
    // already 1.35 emits only the scheme signal.
    static const std::vector<SignalCase> cases = {
        // Mesh sizes: refused, equal and changed values.
        {"meshFineZero",
         {},
         [](D& d) { d.setMeshSizeFine(0.0); },
         {},
         [](const D& d) { EXPECT_EQ(d.meshSizeFine(), 0.06); }},
        {"meshFineNegative", {}, [](D& d) { d.setMeshSizeFine(-1.0); }, {}, {}},
        {"meshFineEqual", {}, [](D& d) { d.setMeshSizeFine(0.06); }, {}, {}},
        {"meshFineChanged",
         {},
         [](D& d) { d.setMeshSizeFine(0.05); },
         {"meshSizesChanged()"},
         [](const D& d) { EXPECT_EQ(d.meshSizeFine(), 0.05); }},
        {"meshSoilZero", {}, [](D& d) { d.setMeshSizeSoil(0.0); }, {}, {}},
        {"meshSoilEqual", {}, [](D& d) { d.setMeshSizeSoil(0.4); }, {}, {}},
        {"meshSoilChanged", {}, [](D& d) { d.setMeshSizeSoil(0.3); }, {"meshSizesChanged()"}, {}},
        // Loads and factors.
        {"selfWeightEqual", {}, [](D& d) { d.setSelfWeight(true); }, {}, {}},
        {"selfWeightChanged", {}, [](D& d) { d.setSelfWeight(false); }, {"selfWeightChanged(false)"}, {}},
        {"gammaSelfWeightEqual", {}, [](D& d) { d.setGammaSelfWeight(1.35); }, {}, {}},
        {"gammaSelfWeightChanged",
         {},
         [](D& d) { d.setGammaSelfWeight(1.2); },
         {"gammaSelfWeightChanged(1.2)"},
         {}},
        {"gammaGenericEqual", {}, [](D& d) { d.setGammaGeneric(1.5); }, {}, {}},
        {"gammaGenericChanged", {}, [](D& d) { d.setGammaGeneric(1.0); }, {"gammaGenericChanged(1)"}, {}},
        {"gammaM0",
         {},
         [](D& d)
         {
             // The first call repeats the default 1.05 and stays silent; only the change to 1.0
             // emits. All four partial factors share verificationInputsChanged.
             d.setGammaM0(1.05);
             d.setGammaM0(1.0);
         },
         {"verificationInputsChanged()"},
         [](const D& d) { EXPECT_EQ(d.gammaM0(), 1.0); }},
        {"gammaM1",
         {},
         [](D& d)
         {
             // The same pattern, with the default 1.1.
             d.setGammaM1(1.1);
             d.setGammaM1(1.0);
         },
         {"verificationInputsChanged()"},
         {}},
        {"gammaM2",
         {},
         [](D& d)
         {
             // The same pattern, with the default 1.25.
             d.setGammaM2(1.25);
             d.setGammaM2(1.0);
         },
         {"verificationInputsChanged()"},
         {}},
        {"gammaMsoil",
         {},
         [](D& d)
         {
             // The same pattern, with the default 1.3.
             d.setGammaMsoil(1.3);
             d.setGammaMsoil(1.0);
         },
         {"verificationInputsChanged()"},
         {}},
        // Report metadata: equal texts are silent.
        {"metadata",
         {},
         [](D& d)
         {
             // Six calls give four signals, because the empty customer and the repeated site text
             // equal what is already stored.
             d.setCustomer("");
             d.setCustomer("C");
             d.setSite("S");
             d.setSite("S");
             d.setProject("P");
             // The non-ASCII designer name must read back unchanged, as the check shows.
             d.setDesigner("Dé");
         },
         {"metadataChanged()", "metadataChanged()", "metadataChanged()", "metadataChanged()"},
         [](const D& d) { EXPECT_EQ(d.designer(), "Dé"); }},
        // The traffic scheme drags the generic load factor along.
        {"schemeGenerated",
         {},
         [](D& d) { d.setTrafficScheme(4); },
         {"gammaGenericChanged(1.35)", "trafficSchemeChanged(4)"},
         {}},
        {"schemeGeneratedToGenerated",
         [](D& d) { d.setTrafficScheme(4); },
         [](D& d) { d.setTrafficScheme(5); },
         {"trafficSchemeChanged(5)"},
         {}},
        {"schemeBackToGeneric",
         [](D& d) { d.setTrafficScheme(4); },
         [](D& d) { d.setTrafficScheme(0); },
         {"gammaGenericChanged(1.5)", "trafficSchemeChanged(0)"},
         [](const D& d) { EXPECT_EQ(d.gammaGeneric(), 1.5); }},
        {"schemeEqual", {}, [](D& d) { d.setTrafficScheme(0); }, {}, {}},
        {"schemeFactorAlreadySet",
         [](D& d) { d.setGammaGeneric(1.35); },
         [](D& d) { d.setTrafficScheme(1); },
         {"trafficSchemeChanged(1)"},
         {}},
        // Railway and road parameters compare every field.
        {"railwayEqual", {}, [](D& d) { d.setRailwaySWParams(BvRailwaySWParams()); }, {}, {}},
        {"railwayAlpha",
         {},
         [](D& d) { d.setRailwaySWParams(railway([](BvRailwaySWParams& p) { p.alpha = 1.1; })); },
         {"railwaySWParamsChanged()"},
         {}},
        {"railwayPhiType",
         {},
         [](D& d) { d.setRailwaySWParams(railway([](BvRailwaySWParams& p) { p.phi_type = 1; })); },
         {"railwaySWParamsChanged()"},
         {}},
        {"railwayPhi",
         {},
         [](D& d) { d.setRailwaySWParams(railway([](BvRailwaySWParams& p) { p.phi = 1.2; })); },
         {"railwaySWParamsChanged()"},
         {}},
        {"railwayX0",
         {},
         [](D& d) { d.setRailwaySWParams(railway([](BvRailwaySWParams& p) { p.x0 = 3.0; })); },
         {"railwaySWParamsChanged()"},
         {}},
        {"railwaySlipper",
         {},
         [](D& d) { d.setRailwaySWParams(railway([](BvRailwaySWParams& p) { p.slipper_length = 2.6; })); },
         {"railwaySWParamsChanged()"},
         [](const D& d) { EXPECT_EQ(d.railwaySWParams().slipper_length, 2.6); }},
        {"roadEqual", {}, [](D& d) { d.setRoadLoadParams(BvRoadLoadParams()); }, {}, {}},
        {"roadLanes",
         {},
         [](D& d) { d.setRoadLoadParams(road([](BvRoadLoadParams& p) { p.n_lanes = 2; })); },
         {"roadLoadParamsChanged()"},
         {}},
        {"roadAlphaQ1",
         {},
         [](D& d) { d.setRoadLoadParams(road([](BvRoadLoadParams& p) { p.alphaQ[0] = 0.9; })); },
         {"roadLoadParamsChanged()"},
         {}},
        {"roadAlphaQ2",
         {},
         [](D& d) { d.setRoadLoadParams(road([](BvRoadLoadParams& p) { p.alphaQ[1] = 0.9; })); },
         {"roadLoadParamsChanged()"},
         {}},
        {"roadAlphaQ3",
         {},
         [](D& d) { d.setRoadLoadParams(road([](BvRoadLoadParams& p) { p.alphaQ[2] = 0.9; })); },
         {"roadLoadParamsChanged()"},
         {}},
        {"roadAlphaq",
         {},
         [](D& d) { d.setRoadLoadParams(road([](BvRoadLoadParams& p) { p.alphaq = 0.8; })); },
         {"roadLoadParamsChanged()"},
         {}},
        {"roadX0",
         {},
         [](D& d) { d.setRoadLoadParams(road([](BvRoadLoadParams& p) { p.x0 = -1.0; })); },
         {"roadLoadParamsChanged()"},
         {}},
        {"renderMode",
         {},
         [](D& d)
         {
             // Mode 0 is the current one, so only the switch to 1 emits.
             d.setTrafficLoadRenderMode(0);
             d.setTrafficLoadRenderMode(1);
         },
         {"trafficLoadRenderModeChanged()"},
         {}},
        // Analysis settings: non-positive values are refused.
        {"maxIter",
         {},
         [](D& d)
         {
             // 0 and -3 are refused and 20 equals the current count, so only 30 emits.
             d.setMaxIter(0);
             d.setMaxIter(-3);
             d.setMaxIter(20);
             d.setMaxIter(30);
         },
         {"analysisSettingsChanged()"},
         [](const D& d) { EXPECT_EQ(d.analysisSettings().maxIter, 30); }},
        {"numSteps",
         {},
         [](D& d)
         {
             // 0 is refused and 10 equals the current count; only 5 emits.
             d.setNumSteps(0);
             d.setNumSteps(10);
             d.setNumSteps(5);
         },
         {"analysisSettingsChanged()"},
         {}},
        {"numInitialSubSteps",
         {},
         [](D& d)
         {
             // -1 is refused and 10 equals the current count; only 4 emits.
             d.setNumInitialSubSteps(-1);
             d.setNumInitialSubSteps(10);
             d.setNumInitialSubSteps(4);
         },
         {"analysisSettingsChanged()"},
         {}},
        {"tolR",
         {},
         [](D& d)
         {
             // Zero is refused and 0.001 is equal; 1e-4 emits and is stored exactly.
             d.setToleranceR(0.0);
             d.setToleranceR(0.001);
             d.setToleranceR(1e-4);
         },
         {"analysisSettingsChanged()"},
         [](const D& d) { EXPECT_EQ(d.analysisSettings().tolR, 1e-4); }},
        {"tolU",
         {},
         [](D& d)
         {
             // A negative tolerance is refused; otherwise this follows tolR.
             d.setToleranceU(-1.0);
             d.setToleranceU(0.001);
             d.setToleranceU(1e-5);
         },
         {"analysisSettingsChanged()"},
         {}},
        {"tieContact",
         {},
         [](D& d)
         {
             // One signal from two calls means false is the current value and only true emits.
             d.setTieContact(false);
             d.setTieContact(true);
         },
         {"analysisSettingsChanged()"},
         {}},
        // Result display.
        {"resultDisplay",
         {},
         [](D& d)
         {
             // Ten calls give five signals, all resultDisplayChanged; a call that keeps the stored
             // value stays silent.
             d.setResultKind(0);
             d.setResultKind(2);
             d.setResultComponent(3);
             d.setResultComponent(1);
             d.setSelectedStep(-1);
             d.setSelectedStep(4);
             d.setDeformScale(1.0);
             d.setDeformScale(50.0);
             d.setDiagramScale(1.0);
             d.setDiagramScale(2.0);
         },
         std::vector<std::string>(5, "resultDisplayChanged()"),
         {}},
        {"defoSource",
         {},
         [](D& d)
         {
             // 2, -1 and 0 emit nothing; only 1 changes the source.
             d.setDefoSource(2);
             d.setDefoSource(-1);
             d.setDefoSource(0);
             d.setDefoSource(1);
         },
         {"resultDisplayChanged()"},
         [](const D& d) { EXPECT_EQ(d.defoSource(), 1); }},
        {"visibility",
         {},
         [](D& d)
         {
             // Nine visibility calls give six signals, all sharing resultDisplayChanged.
             d.setFlipBending(false);
             d.setFlipBending(true);
             d.setShowCulverts(true);
             d.setShowCulverts(false);
             d.setShowInterfaces(false);
             d.setShowConcreteCorners(false);
             d.setShowSoil(false);
             d.setShowTopLayers(true);
             d.setShowTopLayers(false);
         },
         std::vector<std::string>(6, "resultDisplayChanged()"),
         {}},
        // Rows: no comparison, indexes past the end ignored silently.
        {"productCount",
         {},
         [](D& d)
         {
             // 1 repeats the current count and stays silent; 3 emits with the new count.
             d.setProductDataCount(1);
             d.setProductDataCount(3);
         },
         {"productDataCountChanged(3)"},
         {}},
        {"productCountZero", {}, [](D& d) { d.setProductDataCount(0); }, {}, {}},
        {"productDataSame",
         {},
         [](D& d) { d.setProductData(d.productData(0)); },
         {"productDataChanged(index 0)"},
         {}},
        {"productDataPastEnd",
         {},
         [](D& d)
         {
             // With one row, index 1 lies past the end and -1 lies before it; both are dropped
             // without a signal.
             BvProductData row;
             row.index = 1;
             d.setProductData(row);
             row.index = -1;
             d.setProductData(row);
         },
         {},
         {}},
        {"buildErrorOnce",
         {},
         [](D& d)
         {
             // The same message twice emits once, and index 3 past the rows is silent.
             d.setProductBuildError(0, "bad");
             d.setProductBuildError(0, "bad");
             d.setProductBuildError(3, "bad");
         },
         {"productBuildErrorChanged(0)"},
         [](const D& d) { EXPECT_EQ(d.productBuildError(0), "bad"); }},
        {"numLayersClamped",
         [](D& d) { d.setNumLayers(2); },
         [](D& d) { d.setNumLayers(0); },
         {"numLayersChanged(1)"},
         [](const D& d) { EXPECT_EQ(d.numLayers(), 1); }},
        {"numLayersEqual",
         {},
         [](D& d)
         {
             // 1 is the current count and -2 leaves it at 1 too, so neither emits.
             d.setNumLayers(1);
             d.setNumLayers(-2);
         },
         {},
         {}},
        {"numLayersGrow", {}, [](D& d) { d.setNumLayers(3); }, {"numLayersChanged(3)"}, {}},
        {"soilMaterial",
         {},
         [](D& d)
         {
             // Writing row 1 back unchanged still emits, so material writes are not compared; row
             // 2 emits nothing.
             d.setSoilMaterial(1, d.soilMaterial(1));
             d.setSoilMaterial(2, BvSoilMaterial());
         },
         {"soilMaterialChanged(1)"},
         {}},
        {"topLayerCount",
         {},
         [](D& d)
         {
             // 0 is the current count; 2 emits.
             d.setTopLayerCount(0);
             d.setTopLayerCount(2);
         },
         {"topLayerCountChanged(2)"},
         {}},
        {"topLayer",
         [](D& d) { d.setTopLayerCount(1); },
         [](D& d)
         {
             // With one top layer, index 1 is silent, while index 0 emits even for a default
             // layer.
             d.setTopLayer(1, BvTopLayer());
             d.setTopLayer(0, BvTopLayer());
         },
         {"topLayerMaterialChanged(0)"},
         {}},
        // Points.
        {"distributedPoints",
         {},
         [](D& d)
         {
             // add returns the new point's index. Writing point 1 with its own value still emits,
             // set and remove at index 2 are silent, and replacing the whole list emits only the
             // reset signal.
             EXPECT_EQ(d.addDistributedProfilePoint({0.0, 1.0}), 0u);
             EXPECT_EQ(d.addDistributedProfilePoint({1.0, 1.0}), 1u);
             d.setDistributedProfilePoint(1, {1.0, 1.0});
             d.setDistributedProfilePoint(2, {});
             d.removeDistributedProfilePoint(2);
             d.removeDistributedProfilePoint(0);
             d.setDistributedProfilePoints({});
         },
         {"distributedProfilePointAdded(0)", "distributedProfilePointAdded(1)",
          "distributedProfilePointChanged(1)", "distributedProfilePointRemoved(0)",
          "distributedProfileReset()"},
         [](const D& d) { EXPECT_TRUE(d.distributedLoad().points.empty()); }},
        {"lineLoadPoints",
         {},
         [](D& d)
         {
             // The set at 1 and the remove at 3 lie past the single point and are silent.
             EXPECT_EQ(d.addLineLoadPoint({}), 0u);
             d.removeLineLoadPoint(3);
             d.setLineLoadPoint(0, {2.0, 3.0, 0.5});
             d.setLineLoadPoint(1, {});
             d.removeLineLoadPoint(0);
             d.setLineLoadPoints({});
         },
         {"lineLoadPointAdded(0)", "lineLoadPointChanged(0)", "lineLoadPointRemoved(0)", "lineLoadReset()"},
         {}},
        // Whole-document assignment: six signals in this order, all while loading.
        {"setContents",
         {},
         [](D& d)
         {
             // The contents change the generic factor, the scheme and the customer, yet only the
             // six listed signals appear; the check shows the values are stored and loading is off
             // again afterward.
             BvDocumentContents contents;
             contents.products.resize(2);
             contents.topLayers.resize(3);
             contents.gammaGeneric = 1.35;
             contents.trafficScheme = 4;
             contents.customer = "X";
             d.setContents(contents);
         },
         {"productDataCountChanged(2) loading", "numLayersChanged(1) loading",
          "topLayerCountChanged(3) loading", "meshSizesChanged() loading",
          "distributedProfileReset() loading", "lineLoadReset() loading"},
         [](const D& d)
         {
             EXPECT_FALSE(d.loading());
             EXPECT_EQ(d.trafficScheme(), 4);
             EXPECT_EQ(d.customer(), "X");
         }},
    };
    return cases;
}
} // namespace

TEST(BvDocumentData_signals, eachSetterEmitsExactlyItsSignalsInOrder)
{
    for (const SignalCase& c : signalCases())
    {
        SCOPED_TRACE(c.name);
        // A fresh document per case makes the constructor's defaults the starting point of every
        // expected list.
        BvDocumentData data;
        // A VantrelTest::StreamCapture on std::cerr is held for the whole case.
        VantrelTest::StreamCapture capture(std::cerr);
        if (c.prepare)
            c.prepare(data);
        // Connected after prepare, so the prepare step's signals are not recorded.
        SignalRecorder recorder(data);
        c.act(data);
        // Exact vector equality checks the count, order, arguments and loading suffix together.
        EXPECT_EQ(recorder.calls, c.expected);
        if (c.check)
            c.check(data);
    }
}

TEST(BvDocumentData_signals, listenersReadTheNewValue)
{
    BvDocumentData data;
    double seen = 0.0;
    // The slot reads the document itself, so this passes only when the value is stored before its
    // signal is emitted.
    QObject::connect(&data, &BvDocumentData::meshSizesChanged, [&] { seen = data.meshSizeFine(); });
    int count = -1;
    QObject::connect(&data, &BvDocumentData::productDataCountChanged,
                     [&] { count = static_cast<int>(data.products().size()); });
    data.setMeshSizeFine(0.02);
    data.setProductDataCount(4);
    EXPECT_EQ(seen, 0.02);
    EXPECT_EQ(count, 4);
}

TEST(BvDocumentData_signals, declarationOrderIsTheSignalIndex)
{
    const char* const names[] = {"productDataCountChanged",
                                 "productDataChanged",
                                 "productBuildErrorChanged",
                                 "numLayersChanged",
                                 "soilMaterialChanged",
                                 "topLayerCountChanged",
                                 "topLayerMaterialChanged",
                                 "meshSizesChanged",
                                 "selfWeightChanged",
                                 "gammaSelfWeightChanged",
                                 "gammaGenericChanged",
                                 "verificationInputsChanged",
                                 "metadataChanged",
                                 "trafficSchemeChanged",
                                 "railwaySWParamsChanged",
                                 "roadLoadParamsChanged",
                                 "trafficLoadRenderModeChanged",
                                 "distributedProfilePointAdded",
                                 "distributedProfilePointRemoved",
                                 "distributedProfilePointChanged",
                                 "distributedProfileReset",
                                 "lineLoadPointAdded",
                                 "lineLoadPointRemoved",
                                 "lineLoadPointChanged",
                                 "lineLoadReset",
                                 "analysisSettingsChanged",
                                 "resultDisplayChanged"};
    const QMetaObject& meta = BvDocumentData::staticMetaObject;
    std::vector<std::string> signalNames;
    // methodOffset skips the methods inherited from QObject, so only the signals BvDocumentData
    // declares are gathered, in index order.
    for (int m = meta.methodOffset(); m < meta.methodCount(); ++m)
    {
        if (meta.method(m).methodType() == QMetaMethod::Signal)
            signalNames.push_back(meta.method(m).name().toStdString());
    }
    // Signal indexes follow declaration order, so reordering the declared signals makes this
    // comparison fail.
    EXPECT_EQ(signalNames, std::vector<std::string>(std::begin(names), std::end(names)));
}
