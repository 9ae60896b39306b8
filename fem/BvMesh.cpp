/*
 * Keeps the model's nodes, elements, constraints and loads in id-keyed maps and runs its staged
 * analysis. Each add sets the object's back-reference through shared_from_this before storing it,
 * so the model must already be owned by a shared_ptr. solve copies five analysis settings into a
 * new BvNonlinearSolver, runs it on this model and records the stage count and whether the run
 * finished. clearObjects and resetAnalysisState let build start empty while history stays.
 */
#include "BvMesh.h"

#include "BvDocumentData.h"
#include "BvNonlinearSolver.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <stdexcept>

boost::shared_ptr<BvMesh> BvMesh::create()
{
    return boost::make_shared<BvMesh>();
}

BvMesh::BvMesh() = default;

BvMesh::~BvMesh() = default;

void BvMesh::addNode(const boost::shared_ptr<BvNode>& node)
{
    if (!node)
        throw std::invalid_argument("BvMesh::addNode: null object");
    // The object is only repointed, never unlinked: an object replaced under the same id keeps its
    // reference to this model.
    node->mesh = shared_from_this();
    nodes[node->id] = node;
}

void BvMesh::addElement(const boost::shared_ptr<BvElement>& element)
{
    if (!element)
        throw std::invalid_argument("BvMesh::addElement: null object");
    element->mesh = shared_from_this();
    elements[element->id] = element;
}

void BvMesh::addConstraint(const boost::shared_ptr<BvConstraint>& constraint)
{
    if (!constraint)
        throw std::invalid_argument("BvMesh::addConstraint: null object");
    constraint->mesh = shared_from_this();
    constraints[constraint->id] = constraint;
}

void BvMesh::addLoad(const boost::shared_ptr<BvLoad>& load)
{
    if (!load)
        throw std::invalid_argument("BvMesh::addLoad: null object");
    load->mesh = shared_from_this();
    loads[load->id] = load;
}

boost::shared_ptr<BvNode> BvMesh::node(int id) const
{
    return nodes.at(id);
}

bool BvMesh::solve(const BvDocumentData& document, BvProgressMonitorInterface* monitor, std::string* error)
{
    const BvAnalysisSettings& settings = document.analysisSettings();
    BvNonlinearSolver solver(shared_from_this());
    solver.maxIter = settings.maxIter;
    solver.numSteps = settings.numSteps;
    solver.numInitialSubSteps = std::max(1, settings.numInitialSubSteps);
    solver.tolR = settings.tolR;
    solver.tolU = settings.tolU;
    // A run that throws, fails or is cancelled leaves a partial history: it stays marked incomplete.
    historyComplete = false;
    // Taken before the run, so it counts the objects the run starts with.
    historyStageCount = stageCount();
    const bool result = solver.run(monitor);
    historyComplete = result;
    // The address test skips copying errorText onto itself when the caller passes errorText as the
    // output.
    if (!result && error && error != &errorText)
        *error = errorText;
    return result;
}

bool BvMesh::solve(BvProgressMonitorInterface* monitor, std::string* error)
{
    const BvDocumentData document;
    return solve(document, monitor, error);
}

int BvMesh::stageCount() const
{
    // Starting from 0 means negative stages are ignored and an empty model gives 1; stages 0, 2
    // and 1 give 3.
    int last = 0;
    for (const auto& entry : elements)
        last = std::max(last, entry.second->stage);
    for (const auto& entry : constraints)
        last = std::max(last, entry.second->stage);
    for (const auto& entry : loads)
        last = std::max(last, entry.second->stage);
    return last + 1;
}

void BvMesh::clearObjects()
{
    nodes.clear();
    elements.clear();
    constraints.clear();
    loads.clear();
}

void BvMesh::resetAnalysisState()
{
    // Assigning an empty matrix drops the old matrix's storage; resize(0) empties each vector.
    globalStiffness = Eigen::SparseMatrix<double>();
    U.resize(0);
    R.resize(0);
    dU.resize(0);
    Ustart.resize(0);
    SP = 0.0;
    MP = 0.0;
    errorText.clear();
    currentStage = 0;
    currentStep = 0;
    lambda = 0.0;
    dlambda = 0.0;
    lastIterations = 0;
}
