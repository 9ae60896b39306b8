#pragma once

#include "BvConstraint.h"
#include "BvElement.h"
#include "BvHistoryRecord.h"
#include "BvLoad.h"
#include "BvModelData.h"
#include "BvNode.h"
#include "BvProfileFunctions.h"
#include "BvTopFreeEdge.h"

#include <Eigen/Core>
#include <Eigen/SparseCore>
#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <map>
#include <string>
#include <vector>

class BvDocumentData;
struct BvMesherDomain;
class BvProgressMonitorInterface;

// The analysis model of a document: nodes, elements, constraints and loads by id, the state of
// an analysis and one result record per converged step. Objects keep a weak reference back to it,
// so it must be owned by a boost::shared_ptr (use create()). There is no lock: it is built, solved
// and read on one thread at a time; inside a solve only the solver writes the state.
class BvMesh : public boost::enable_shared_from_this<BvMesh>
{
public:
    static boost::shared_ptr<BvMesh> create();
    BvMesh();
    BvMesh(const BvMesh&) = delete;
    BvMesh& operator=(const BvMesh&) = delete;
    ~BvMesh();

    // Point the object's model reference at this model and store it under its id, replacing an
    // object stored there. Throws boost::bad_weak_ptr, changing nothing, when this model is not
    // owned by a boost::shared_ptr.
    void addNode(const boost::shared_ptr<BvNode>& node);
    void addElement(const boost::shared_ptr<BvElement>& element);
    void addConstraint(const boost::shared_ptr<BvConstraint>& constraint);
    void addLoad(const boost::shared_ptr<BvLoad>& load);

    // The node stored under id; throws std::out_of_range when there is none.
    boost::shared_ptr<BvNode> node(int id) const;

    // Current total displacement of one dof of a node: its entry of U, or 0 when the dof has no
    // equation in the current numbering. Inline: every element gathers its displacements with it
    // at every assembly.
    double displacement(const BvNode& node, int dof) const;

    // Replaces the model by the one of the meshed domain and the document (BvMeshBuild.cpp):
    // materials, nodes, six-node triangles, beams, interfaces, supports, self weight and the
    // surface loads on the top free edges of the ground surface skyline ((x, height), ascending).
    // The analysis state is reset; history and model data stay. A document or domain that cannot
    // give every element a valid material throws BvException before the model is touched; any
    // other failure (a node reference outside the node list: std::out_of_range) leaves the model
    // without objects. Writes its log lines to std::cout.
    void build(const BvMesherDomain& domain, const BvDocumentData& document, const BvPolylinePoints& skyline);

    // The loads of the assembly (BvMeshLoads.cpp). Each load function takes the next free load id
    // and advances it by one per load added; log lines go to std::cout, one write each.
    // The quadratic edges of the uppermost triangles (the last top layer, or the soil without one)
    // that lie on the skyline raised by the top layers, within half the fine mesh size and a quarter
    // of the last top layer's thickness.
    static void collectTopFreeEdges(const BvMesherDomain& domain, const BvDocumentData& document,
                                    const BvPolylinePoints& skyline, std::vector<BvTopFreeEdge>& edges);
    // One self-weight load per element; a concrete footing's weight starts with the latest stage
    // of its concrete-soil interfaces.
    void addSelfWeightLoads(int& nextLoadId, const BvDocumentData& document);
    // The distributed-load profile, times the generic load factor, on the part of each edge it
    // covers as consistent nodal forces (BvEdgeLoadWeights), scaled so that it carries exactly the
    // profile's integral over the model width (a scale of 1 when the edges cover that width).
    void addDistributedLoad(int& nextLoadId, const BvMesherDomain& domain, const BvDocumentData& document,
                            const BvPolylinePoints& skyline, const std::vector<BvTopFreeEdge>& edges);
    // Each line load P spread as the pressure P / width over its window, on the part of each edge
    // under the window as consistent nodal forces; a part of the window off the edges carries nothing.
    void addLineLoads(int& nextLoadId, const BvMesherDomain& domain, const BvDocumentData& document,
                      const BvPolylinePoints& skyline, const std::vector<BvTopFreeEdge>& edges);
    // The stage of the surface loads: after the last soil layer, or after the top layers.
    static int surfaceLoadStage(const BvDocumentData& document);

    // Runs the staged analysis with the document's analysis settings: maxIter, numSteps,
    // numInitialSubSteps (raised to at least 1), tolR and tolU; every other solver setting keeps its
    // default. True when every stage was completed; on false *error, when given, receives errorText.
    // monitor is lent and may be null. Throws boost::bad_weak_ptr when this model is not owned by a
    // boost::shared_ptr; exceptions of the analysis pass through.
    bool solve(const BvDocumentData& document, BvProgressMonitorInterface* monitor, std::string* error);
    // The same with the analysis settings of a new document.
    bool solve(BvProgressMonitorInterface* monitor, std::string* error);

    // 1 + the largest activation stage over the elements, constraints and loads (1 without any).
    int stageCount() const;

    // Empties the four object maps.
    void clearObjects();
    // Back to the state of a new model: global arrays empty, penalties, counters and load factors
    // 0, no error text. The objects, the model data and the history are kept.
    void resetAnalysisState();

    std::map<int, boost::shared_ptr<BvNode>> nodes;
    // Beams and six-node triangles.
    std::map<int, boost::shared_ptr<BvElement>> elements;
    // Interfaces, supports and imposed displacements.
    std::map<int, boost::shared_ptr<BvConstraint>> constraints;
    // Self-weight, nodal and line loads.
    std::map<int, boost::shared_ptr<BvLoad>> loads;

    // Written by the solver; indexed by the equation numbers of the nodes' dof tables. Row-major,
    // the storage the sparse direct solver takes without a copy.
    Eigen::SparseMatrix<double, Eigen::RowMajor, int> globalStiffness;
    // Total displacements.
    Eigen::VectorXd U;
    // Residual: applied minus internal force.
    Eigen::VectorXd R;
    // Last Newton correction.
    Eigen::VectorXd dU;
    // Displacements at the last accepted sub-step, restored when a sub-step fails.
    Eigen::VectorXd Ustart;
    // Support penalty stiffness (supports, imposed displacements), calibrated by the solver.
    double SP = 0.0;
    // Interface penalty stiffness of the automatic-penalty interface laws, calibrated by the solver.
    double MP = 0.0;
    // Why the last solve failed.
    std::string errorText;
    // Construction stage, from 0.
    int currentStage = 0;
    // Step within the stage, from 1; 0 until the stage's first step begins.
    int currentStep = 0;
    // Load factor reached within the current stage, 0 to 1.
    double lambda = 0.0;
    // Load-factor increment of the current sub-step.
    double dlambda = 0.0;
    // Set by the solver for the rest of a sub-step whose line search failed: soil points then hand
    // out a tangent with an elastic share (slower, but a regular matrix where many points yield).
    bool blendedSoilTangent = false;
    // Newton iterations of the last sub-step.
    int lastIterations = 0;
    // The document's mesh and view settings, a copy kept with the model.
    BvModelData modelData;
    // One record per converged step, in order.
    std::vector<BvHistoryRecord> history;
    // True when history comes from a run that completed every stage; false after a cancelled or
    // failed run, whose finished steps stay in history but must not pass for a full analysis.
    bool historyComplete = false;
    // The number of stages of the run that history comes from (stageCount when it started); 0 when
    // not known, as for results stored without it.
    int historyStageCount = 0;
};

inline double BvMesh::displacement(const BvNode& node, int dof) const
{
    if (dof < 0 || dof >= BvNode::DofCount)
        return 0.0;
    const BvNode::Dof& entry = node.dofs[static_cast<std::size_t>(dof)];
    if (!entry.active || entry.equation < 0 || entry.equation >= U.size())
        return 0.0;
    return U[entry.equation];
}
