// A host whose id query throws.
package hosttest;

public final class ThrowingHost {
    private ThrowingHost() {}

    public static String getUniqueID() {
        Recorder.add("getUniqueID");
        throw new SecurityException("no permission");
    }
}
