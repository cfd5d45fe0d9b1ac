<HTML>

<HEAD>
<META NAME="GENERATOR" Content="Microsoft Visual Studio 6.0">
<TITLE></TITLE>
</HEAD>
<BODY>
 
<A HREF="Main.html">Main.html</A>
<CENTER>
<FONT Size=6><B>
Customer
</B></FONT>
</CENTER>
 
<BR>
<BR>
<CENTER>

<%
Function PutSpacesInLabels(strLabelCaption)
    Dim Z, strLetter, strPrevious, strOut
    strOut = ""
    strPrevious = ""
    For Z = 1 To Len(strLabelCaption)
        strLetter = Mid(strLabelCaption, Z, 1)
        If Z > 1 And ((Asc(strLetter) >= 65 And Asc(strLetter) <= 96)) Then
            If Not (Asc(strPrevious) >= 65 And Asc(strPrevious) <= 96) Then strOut = strOut & " "
        End If
        strOut = strOut & strLetter
        strPrevious = strLetter
    Next
    PutSpacesInLabels = strOut
End Function
%>
    

<%
Sub FillHTMLTable(strSQL)

Dim objRS
'Response.write(strSQL)%><BR><BR><%
Set objRS = gDb.Execute(strSQL)

%>
<TABLE BORDER="1"> 
<%
IF Not objRS.EOF Then
%>
<tr bgcolor=pink>
<%  For N = 0 to objRS.Fields.Count - 1  %>

     <td><%=Server.HTMLEncode(PutSpacesInLabels(objRS.Fields(N).Name))%></td>

<%  Next  %>
</tr></bgcolor>
<% 
End if 

Do While Not objRS.EOF
%>
<tr>
<%  For N = 0 to objRS.Fields.Count - 1  %>

     <td><%If InStr(1, objRS.Fields(N).Name, "password", vbTextCompare) > 0 Then Response.write("********") Else Response.write(Server.HTMLEncode("" & objRS.Fields(N).Value))%></td>

<%  Next  %>
<td><a href="CustomerEdit.asp?mlng=e&mlngCustomerID=<%=Server.URLEncode("" & objRS.Fields(0).Value)%>">Edit</a></td>
<td><a href="CustomerSave.asp?mlng=d&mlngCustomerID=<%=Server.URLEncode("" & objRS.Fields(0).Value)%>">Delete</a></td>
<td><a href="CustomerEdit.asp?mlng=a&mlngCustomerID=0">Add</a></td>
</tr>

<%
objRS.MoveNext
Loop
%>
</table>
<%
End Sub  
%>


<%   'beginning of code
Dim HTTPRef
Dim HTTPURL
Dim SessionID       'only used as a variable to make SQL easier
Dim strSQL 
HTTPRef = Lcase(Request.ServerVariables("HTTP_REFERER"))
HTTPURL = Lcase(Request.ServerVariables("URL"))
APPL_PHYSICAL_PATH = Lcase(Request.ServerVariables("APPL_PHYSICAL_PATH"))
 
Dim gDb    
Set gDb = Server.CreateObject("ADODB.Connection")
gDb.Open "DBQ=" & APPL_PHYSICAL_PATH & "\..\db\Shop.mdb;Driver={Microsoft Access Driver (*.mdb)}"
 
    strSQL = "SELECT Top 300 * FROM Customer "
    strSQL = strSQL & "ORDER BY CustomerID"

FillHTMLTable(strSQL)
gDb.Close
Set gDb = Nothing
%>

</CENTER>

</BODY>
</HTML>

