// A host that offers the whole bridge and records every call.
package hosttest;

public final class FullHost {
    private static String uniqueId = "device-42";

    private FullHost() {}

    public static void setUniqueID(String id) {
        uniqueId = id;
    }

    public static String getUniqueID() {
        Recorder.add("getUniqueID");
        return uniqueId;
    }

    public static void loadAd(int slot) {
        Recorder.add("loadAd " + slot);
    }

    public static void showAd(int slot) {
        Recorder.add("showAd " + slot);
    }

    public static void hideAd(int slot) {
        Recorder.add("hideAd " + slot);
    }
}
