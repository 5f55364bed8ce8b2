/*
 * Tests CRecordSetBlobStream, an in-memory ISequentialStream: writes append to a byte buffer and
 * reads consume it from a read position. Its reference count starts at 1. The tests build it with
 * false on the stack and with true on the heap, where the last Release frees it. Read answers
 * S_FALSE only when it delivers some bytes but fewer than asked.
 */
#include "common/recordset/CRecordSetBlobStream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CRecordSetBlobStreamTest, ReadsWhatWasWrittenThenReportsTheShortfall)
{
    CRecordSetBlobStream stream(false);
    uint32_t written = 99;
    ASSERT_EQ(stream.Write("abcd", 4, &written), S_OK);
    EXPECT_EQ(written, 4u);

    char buffer[10] = {};
    uint32_t read = 99;
    EXPECT_EQ(stream.Read(buffer, 2, &read), S_OK);
    EXPECT_EQ(read, 2u);
    EXPECT_EQ(std::string(buffer, 2), "ab");
    // A write after a partial read appends behind the unread bytes, and the next read resumes at
    // "c".
    ASSERT_EQ(stream.Write("ef", 2, nullptr), S_OK);
    EXPECT_EQ(stream.Read(buffer, 10, &read), S_FALSE);  // 4 unread bytes
    EXPECT_EQ(read, 4u);
    EXPECT_EQ(std::string(buffer, 4), "cdef");
    // With nothing left, a read answers S_OK and 0, not S_FALSE.
    EXPECT_EQ(stream.Read(buffer, 10, &read), S_OK);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(stream.Read(buffer, 0, &read), S_OK);
}

TEST(CRecordSetBlobStreamTest, RefusesNullPointers)
{
    CRecordSetBlobStream stream(false);
    uint32_t count = 99;
    EXPECT_EQ(stream.Write(nullptr, 1, &count), STG_E_INVALIDPOINTER);
    EXPECT_EQ(count, 99u);  // untouched
    // A refused read still zeroes the count, unlike a refused write.
    EXPECT_EQ(stream.Read(nullptr, 1, &count), STG_E_INVALIDPOINTER);
    EXPECT_EQ(count, 0u);
    // A zero-length write succeeds and adds nothing.
    EXPECT_EQ(stream.Write("x", 0, &count), S_OK);
    EXPECT_EQ(stream.Size(), 0u);
}

TEST(CRecordSetBlobStreamTest, CountsReferencesAndAnswersItsInterfaces)
{
    CRecordSetBlobStream stream(false);
    void* object = nullptr;
    // The count starts at 1, and two successful QueryInterface calls raise it to 3, so three
    // Releases answer 2, 1 and 0.
    EXPECT_EQ(stream.QueryInterface(IID_ISequentialStream, &object), S_OK);
    EXPECT_EQ(object, static_cast<ISequentialStream*>(&stream));
    EXPECT_EQ(stream.QueryInterface(IID_IUnknown, &object), S_OK);
    // A refused interface sets the out pointer to null.
    EXPECT_EQ(stream.QueryInterface(IID_IClassFactory, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(stream.Release(), 2u);
    EXPECT_EQ(stream.Release(), 1u);
    EXPECT_EQ(stream.Release(), 0u);
    EXPECT_EQ(stream.Release(), 0u);  // stays at 0
    // Once at 0, AddRef counts up from 0 again.
    EXPECT_EQ(stream.AddRef(), 1u);
}

TEST(CRecordSetBlobStreamTest, DeletesItselfWithItsLastReference)
{
    // The sanitizer reports a leak if the stream outlives its last release.
    auto* stream = new CRecordSetBlobStream(true);
    ASSERT_EQ(stream->Write("bytes", 5, nullptr), S_OK);
    stream->AddRef();
    // AddRef makes 2; the second Release reaches 0 and frees the object, so the pointer must not
    // be used after it.
    EXPECT_EQ(stream->Release(), 1u);
    EXPECT_EQ(stream->Release(), 0u);
}

TEST(CRecordSetBlobStreamTest, ClearEmptiesButKeepsTheCount)
{
    CRecordSetBlobStream stream(false);
    ASSERT_EQ(stream.Write("abc", 3, nullptr), S_OK);
    stream.AddRef();
    // Clear empties the data and the read position but leaves the count at 2, so the last Release
    // answers 1.
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0u);
    char buffer[4];
    uint32_t read = 9;
    EXPECT_EQ(stream.Read(buffer, 4, &read), S_OK);  // nothing left
    EXPECT_EQ(read, 0u);
    ASSERT_EQ(stream.Write("z", 1, nullptr), S_OK);
    EXPECT_EQ(stream.Read(buffer, 1, &read), S_OK);
    EXPECT_EQ(buffer[0], 'z');
    EXPECT_EQ(stream.Release(), 1u);
}

TEST(CRecordSetBlobStreamTest, WriteFromFillsFromAnotherStream)
{
    CRecordSetBlobStream source(false);
    ASSERT_EQ(source.Write("hello", 5, nullptr), S_OK);
    CRecordSetBlobStream target(false);
    ASSERT_EQ(target.Write(">", 1, nullptr), S_OK);
    uint32_t read = 0;
    // WriteFrom reads 5 bytes from source and appends them after the ">" already there.
    EXPECT_EQ(target.WriteFrom(&source, 5, &read), S_OK);
    EXPECT_EQ(read, 5u);
    char buffer[8] = {};
    // Six bytes of the eight asked for give S_FALSE.
    EXPECT_EQ(target.Read(buffer, 8, &read), S_FALSE);
    EXPECT_EQ(std::string(buffer, read), ">hello");
}

}  // namespace
