#pragma once

// Root of every entity of the analysis model: an object kept by the model under an integer id
// that never changes after construction.
class BvIndexedObject
{
public:
    explicit BvIndexedObject(int id) : id(id) {}
    virtual ~BvIndexedObject() = default;
    BvIndexedObject(const BvIndexedObject&) = delete;
    BvIndexedObject& operator=(const BvIndexedObject&) = delete;

    // The key under which the model keeps the object.
    const int id;
};
