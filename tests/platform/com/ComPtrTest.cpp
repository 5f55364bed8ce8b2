/*
 * Tests zb::ComPtr's reference counting against Probe, a hand-counted COM object whose deletion
 * sets a flag owned by the test. Attach, copy, move, self-assignment, raw construction, Detach,
 * Reset, Put, PutVoid and As are each checked by reading the count and the flag after the call.
 */
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

namespace {

// Probe never answers IID_IOther, so it drives the refusal path.
constexpr IID IID_IProbe = zb::MakeGuid("{A1B2C3D4-0000-4000-8000-000000000001}");
constexpr IID IID_IOther = zb::MakeGuid("{A1B2C3D4-0000-4000-8000-000000000002}");

class IProbe : public IUnknown {
public:
    virtual int Value() = 0;
};

// Counts its references and reports its deletion to the test.
class Probe final : public IProbe {
public:
    explicit Probe(bool& deleted) : m_deleted(deleted) { }

    // Only IUnknown and IProbe are answered, with this pointer and one added reference; anything
    // else clears the out pointer and returns E_NOINTERFACE.
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (iid != IID_IUnknown && iid != IID_IProbe) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IProbe*>(this);
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++references; }
    uint32_t Release() override
    {
        const uint32_t count = --references;
        if (count == 0)
            delete this;
        return count;
    }
    int Value() override { return 7; }

    // Starts at 1 for the creation reference, and is public so the tests can read it.
    uint32_t references = 1;

private:
    // Private so that only Release can delete the object.
    ~Probe() override { m_deleted = true; }
    bool& m_deleted;
};

TEST(ComPtr, CopiesShareAndDropsRelease)
{
    bool deleted = false;
    auto* probe = new Probe(deleted);
    {
        zb::ComPtr<IProbe> first;
        first.Attach(probe);  // takes over the creation reference
        EXPECT_EQ(probe->references, 1u);
        {
            zb::ComPtr<IProbe> copy = first;
            EXPECT_EQ(probe->references, 2u);
            // Moving passes the reference on without AddRef and leaves the source empty.
            zb::ComPtr<IProbe> moved = std::move(copy);
            EXPECT_EQ(probe->references, 2u);
            EXPECT_FALSE(copy);
            const zb::ComPtr<IProbe>& same = moved;
            moved = same;  // self-assignment keeps the reference
            EXPECT_EQ(probe->references, 2u);
            // Unlike Attach, construction from a raw pointer adds its own reference, so 2 becomes
            // 3.
            zb::ComPtr<IProbe> shared(probe);
            EXPECT_EQ(probe->references, 3u);
        }
        // Leaving the scope releases moved and shared, 3 minus 2; the moved-from copy holds
        // nothing.
        EXPECT_EQ(probe->references, 1u);
        EXPECT_EQ(first->Value(), 7);
        EXPECT_FALSE(deleted);
    }
    EXPECT_TRUE(deleted);
}

TEST(ComPtr, DetachHandsOverAndResetReleases)
{
    bool deleted = false;
    zb::ComPtr<IProbe> pointer;
    pointer.Attach(new Probe(deleted));
    IProbe* raw = pointer.Detach();
    EXPECT_FALSE(pointer);
    EXPECT_FALSE(deleted);
    pointer.Attach(raw);
    pointer.Reset();
    EXPECT_TRUE(deleted);
    pointer.Reset();  // nothing held: nothing released
}

TEST(ComPtr, OutSlotsReleaseTheOldObjectAndTakeTheNew)
{
    bool firstDeleted = false;
    bool secondDeleted = false;
    zb::ComPtr<IProbe> pointer;
    pointer.Attach(new Probe(firstDeleted));

    // Put: a T** slot.
    *pointer.Put() = new Probe(secondDeleted);
    EXPECT_TRUE(firstDeleted);
    EXPECT_FALSE(secondDeleted);

    // PutVoid through QueryInterface: the answer's reference is taken over.
    auto* probe = static_cast<Probe*>(pointer.Get());
    zb::ComPtr<IProbe> other;
    EXPECT_EQ(pointer->QueryInterface(IID_IProbe, other.PutVoid()), S_OK);
    EXPECT_EQ(other.Get(), pointer.Get());
    // One reference each for pointer and other.
    EXPECT_EQ(probe->references, 2u);

    zb::ComPtr<IProbe> refused;
    // A refused As leaves the target empty and the count unchanged.
    EXPECT_EQ(pointer.As(IID_IOther, refused), E_NOINTERFACE);
    EXPECT_FALSE(refused);
    EXPECT_EQ(probe->references, 2u);

    other.Reset();
    pointer.Reset();
    EXPECT_TRUE(secondDeleted);

    zb::ComPtr<IProbe> empty;
    // As on an empty pointer returns E_POINTER.
    EXPECT_EQ(empty.As(IID_IProbe, refused), E_POINTER);
}

// Asking a pointer for an interface into itself must not free the object
// before the question is asked (the last reference is the one being replaced).
TEST(ComPtr, AsIntoItselfKeepsTheObject)
{
    bool deleted = false;
    zb::ComPtr<IProbe> pointer;
    pointer.Attach(new Probe(deleted));
    ASSERT_EQ(pointer.As(IID_IProbe, pointer), S_OK);
    EXPECT_FALSE(deleted);
    // A count of 1 shows the old reference is released only after the new one is taken.
    EXPECT_EQ(static_cast<Probe*>(pointer.Get())->references, 1u);
    pointer.Reset();
    EXPECT_TRUE(deleted);
}

}  // namespace
